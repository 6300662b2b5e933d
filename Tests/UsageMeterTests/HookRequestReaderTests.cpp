/*
 * Tests HookRequestReader, which reads one HTTP request incrementally and returns a Progress after
 * each append. The Progress is NeedsMore (with a continueNow flag), Invalid, or Complete carrying
 * a HookRequest with lower-cased headers and a JSON object body. The helpers build a POST with a
 * matching Content-Length and feed pieces in sequence, so a request cut at any byte position can
 * be compared with a single read. Further tests cover the head size limit, Content-Length syntax,
 * Expect: 100-continue, header-line parsing, UTF-8 checks and the state after finishing.
 */
#include "BuiltInModules/UsageMeter/HookRequestReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Progress = HookRequestReader::Progress;

// Content-Length comes from body.size(), a byte count, so multibyte UTF-8 in the body is counted
// correctly. extraHeaders must end in "\r\n" and is placed before Content-Length.
std::string post(const std::string& body, const std::string& extraHeaders = "") {
    return "POST /event HTTP/1.1\r\nHost: 127.0.0.1:4711\r\nX-Kestovar-Token: secret\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The cwd value has non-ASCII letters, so split reads can cut through a multibyte UTF-8 sequence.
const std::string kBody = R"({"session_id":"abc","hook_event_name":"Stop","cwd":"/home/u/Ünïcode"})";

bool isInvalid(const Progress& progress) {
    return std::holds_alternative<HookRequestReader::Invalid>(progress);
}
// True only for NeedsMore whose continueNow equals the argument, so needsMore(p) alone means more
// is needed without a continue.
bool needsMore(const Progress& progress, bool continueNow = false) {
    const auto* more = std::get_if<HookRequestReader::NeedsMore>(&progress);
    return more && more->continueNow == continueNow;
}
// Yields the request only for Complete; every other state gives std::nullopt.
std::optional<HookRequest> completed(const Progress& progress) {
    if (const auto* complete = std::get_if<HookRequestReader::Complete>(&progress))
        return complete->request;
    return std::nullopt;
}

// Feeds `pieces` in order; every piece but the last must ask for more.
struct Fed {
    // Progress returned by the final append.
    Progress last;
    // Count of appends that answered NeedsMore with continueNow set.
    int continues = 0;
};
Fed feed(HookRequestReader& reader, const std::vector<std::string>& pieces) {
    // Starts as Invalid, so an empty pieces list reports failure rather than progress.
    Fed fed{HookRequestReader::Invalid{}, 0};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        fed.last = reader.append(pieces[i]);
        if (needsMore(fed.last, true))
            ++fed.continues;
        // Only pieces before the last are checked; the caller judges the final Progress.
        if (i + 1 < pieces.size()) {
            EXPECT_TRUE(std::holds_alternative<HookRequestReader::NeedsMore>(fed.last)) << i;
        }
    }
    return fed;
}

// Parses the bytes in one append. On failure it records a test failure and returns a default
// HookRequest, so the caller's comparisons still run.
HookRequest wholeRequest(const std::string& bytes) {
    HookRequestReader reader;
    const auto progress = reader.append(bytes);
    EXPECT_TRUE(completed(progress));
    return completed(progress).value_or(HookRequest{});
}

} // namespace

TEST(HookRequestReaderTests, WholeRequestInOneRead) {
    const auto request = wholeRequest(post(kBody));
    EXPECT_EQ(request.header("X-Kestovar-Token"), "secret");
    EXPECT_EQ(request.header("x-kestovar-token"), "secret");
    EXPECT_EQ(request.header("CONTENT-LENGTH"), std::to_string(kBody.size()));
    EXPECT_EQ(request.header("X-Kestovar-Agent"), std::nullopt);
    EXPECT_EQ(request.json["session_id"], "abc");
    EXPECT_EQ(request.json["cwd"], "/home/u/Ünïcode");
}

// A cut at any position must give the same request, and with no Expect header the reader never
// asks to continue.
TEST(HookRequestReaderTests, EverySplitInTwoGivesTheSameRequest) {
    const auto bytes = post(kBody);
    const auto expected = wholeRequest(bytes);
    for (std::size_t at = 1; at < bytes.size(); ++at) {
        HookRequestReader reader;
        const auto fed = feed(reader, {bytes.substr(0, at), bytes.substr(at)});
        ASSERT_TRUE(completed(fed.last)) << "split at " << at;
        EXPECT_EQ(*completed(fed.last), expected) << "split at " << at;
        EXPECT_EQ(fed.continues, 0);
    }
}

// Fed one byte at a time with Expect: 100-continue, the reader asks to continue exactly once
// across the whole feed.
TEST(HookRequestReaderTests, OneByteAtATime) {
    const auto bytes = post(kBody, "Expect: 100-continue\r\n");
    std::vector<std::string> pieces;
    for (const char c : bytes)
        pieces.emplace_back(1, c);
    HookRequestReader reader;
    const auto fed = feed(reader, pieces);
    ASSERT_TRUE(completed(fed.last));
    EXPECT_EQ(*completed(fed.last), wholeRequest(bytes));
    EXPECT_EQ(fed.continues, 1);
}

// a runs from two bytes before the CRLFCRLF to five past it, and b from a to six past it. The two
// cuts therefore fall before, inside and after the terminator in every combination, including an
// empty middle piece when a equals b.
TEST(HookRequestReaderTests, EverySplitOfThreeReadsAroundTheTerminator) {
    const auto bytes = post(kBody);
    const auto end = bytes.find("\r\n\r\n");
    const auto expected = wholeRequest(bytes);
    for (std::size_t a = end - 2; a <= end + 5; ++a) {
        for (std::size_t b = a; b <= end + 6; ++b) {
            HookRequestReader reader;
            const auto fed = feed(reader, {bytes.substr(0, a), bytes.substr(a, b - a), bytes.substr(b)});
            ASSERT_TRUE(completed(fed.last)) << a << "," << b;
            EXPECT_EQ(*completed(fed.last), expected);
        }
    }
}

// The Expect value matches regardless of case. Continue is asked only on the append that ends the
// head while body bytes are still missing. Later appends, even empty ones, report continueNow
// false, and a request that arrives whole completes with no continue.
TEST(HookRequestReaderTests, ContinueOnlyWhileTheBodyIsIncomplete) {
    const auto bytes = post(kBody, "Expect: 100-Continue\r\n");
    const auto bodyStart = bytes.find("\r\n\r\n") + 4;

    HookRequestReader whole;
    EXPECT_TRUE(completed(whole.append(bytes)));

    HookRequestReader waiting;
    EXPECT_TRUE(needsMore(waiting.append(bytes.substr(0, bodyStart)), true));
    EXPECT_TRUE(needsMore(waiting.append(""), false));
    EXPECT_TRUE(needsMore(waiting.append(bytes.substr(bodyStart, 3)), false));
    EXPECT_TRUE(completed(waiting.append(bytes.substr(bodyStart + 3))));

    HookRequestReader other;
    // This head is six bytes shorter, so the cut lands five bytes into its body; with a different
    // Expect value, no continue is asked.
    EXPECT_TRUE(needsMore(other.append(post(kBody, "Expect: 200-ok\r\n").substr(0, bodyStart - 1)), false));
}

// kMaximumHead bytes without a terminator still wait. One more byte makes the request Invalid, and
// a terminator arriving afterwards does not bring it back.
TEST(HookRequestReaderTests, HeadLimit) {
    const std::string waiting(HookRequestReader::kMaximumHead, 'a');
    HookRequestReader atLimit;
    EXPECT_TRUE(needsMore(atLimit.append(waiting)));
    EXPECT_TRUE(isInvalid(atLimit.append("a")));
    EXPECT_TRUE(isInvalid(atLimit.append("\r\n\r\n")));

    // A terminator whose first bytes fall inside the limit still ends the head.
    HookRequestReader terminated;
    // kMaximumHead - 2 letters plus "\r\n" fill the limit exactly; the "\r\n" that completes the
    // terminator falls past the limit and still completes the head.
    EXPECT_TRUE(needsMore(terminated.append(std::string(HookRequestReader::kMaximumHead - 2, 'a') + "\r\n")));
    EXPECT_TRUE(completed(terminated.append("\r\n")));

    // The same overflow arriving in a single append is refused at once.
    HookRequestReader overInOneRead;
    EXPECT_TRUE(isInvalid(overInOneRead.append(std::string(HookRequestReader::kMaximumHead + 1, 'a'))));
}

// Only ASCII decimal digits are accepted, with an optional "+" and leading zeros; "-" is accepted
// only on zero. The ceiling is 16777216 (16 MiB), and anything larger, including values that
// overflow 64-bit integers, makes the request Invalid.
TEST(HookRequestReaderTests, ContentLengthRules) {
    struct Case {
        std::string value;
        bool valid;
        std::size_t length = 0;
    };
    const std::vector<Case> cases = {
        {"+12", true, 12},
        {"12", true, 12},
        {"0", true, 0},
        {"-0", true, 0},
        {"0012", true, 12},
        {"16777216", true, 16777216},
        {"-1", false},
        {"1e3", false},
        {"16777217", false},
        {"", false},
        {"+", false},
        {"1 2", false},
        {"0x10", false},
        {"12.0", false},
        {"9223372036854775807", false},
        {"9223372036854775808", false},
        {"99999999999999999999999", false},
        {"١٢", false},
    };
    for (const auto& c : cases) {
        const std::string head = "POST /event HTTP/1.1\r\nContent-Length: " + c.value + "\r\n\r\n";
        HookRequestReader reader;
        // Twelve body bytes follow each head, so valid lengths up to 12 complete in this append
        // and larger ones need more.
        const auto progress = reader.append(head + std::string(12, ' '));
        if (!c.valid) {
            EXPECT_TRUE(isInvalid(progress)) << c.value;
            // Invalid is sticky: a later empty append stays Invalid.
            EXPECT_TRUE(isInvalid(reader.append(""))) << c.value;
            continue;
        }
        if (c.length <= 12) {
            EXPECT_TRUE(completed(progress)) << c.value;
        } else {
            EXPECT_TRUE(needsMore(progress)) << c.value;
        }
    }
}

TEST(HookRequestReaderTests, ContentLengthCountsBytes) {
    const std::string body = R"({"m":"é"})"; // 10 bytes, 9 characters
    HookRequestReader reader;
    const auto head = "POST /event HTTP/1.1\r\nContent-Length: 10\r\n\r\n";
    // Nine of the ten body bytes leave one missing. The append that brings the last byte completes
    // the request, and the bytes after Content-Length are ignored.
    EXPECT_TRUE(needsMore(reader.append(head + body.substr(0, 9))));
    const auto request = completed(reader.append(body.substr(9) + "trailing garbage"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->json["m"], "é");
}

// A zero length completes with the head itself, with no continue request, and the empty body
// becomes the empty object.
TEST(HookRequestReaderTests, ZeroLengthCompletesAtTheEndOfTheHead) {
    HookRequestReader reader;
    const auto request =
        completed(reader.append("POST /event HTTP/1.1\r\nContent-Length: 0\r\nExpect: 100-continue\r\n\r\n"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->json, nlohmann::json::object());
}

// Without Content-Length, the body is exactly the bytes that arrived in the same append as the end
// of the head. The request completes there, so bytes sent later are refused.
TEST(HookRequestReaderTests, WithoutContentLengthTheBodyIsWhatCameWithTheHead) {
    HookRequestReader reader;
    const auto request = completed(reader.append("POST /event HTTP/1.1\r\n\r\n{\"a\":1}"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->json["a"], 1);

    HookRequestReader split;
    const auto empty = completed(split.append("POST /event HTTP/1.1\r\n\r\n"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->json.empty());
    EXPECT_TRUE(isInvalid(split.append("{\"a\":1}")));
}

// The expected map below gives the rules. Names are trimmed and lower-cased, and the first of two
// same-named headers wins. Values lose outer spaces and tabs but keep inner tabs and bare LFs. A
// whitespace-only value is kept as "", but a header with nothing at all after its colon is
// dropped. Lines with no colon or an empty name are skipped, and leading colons before a name are
// dropped. The value starts after the first colon following the name, so a URL keeps its own
// colons.
TEST(HookRequestReaderTests, HeaderLines) {
    const auto request = wholeRequest("POST /event HTTP/1.1\r\n"
                                      "X-Kestovar-Token: first\r\n"
                                      "x-kestovar-TOKEN: second\r\n"
                                      "X-Blank:    \t \r\n"
                                      "X-Nothing:\r\n"
                                      "no colon at all\r\n"
                                      ": no name\r\n"
                                      "::X-Leading: colons\r\n"
                                      "X-Url: http://127.0.0.1:80/event\r\n"
                                      " \tX-Padded \t:  a\tb  \r\n"
                                      "X-Bare-Lf: a\nb\r\n"
                                      "\r\n");
    const std::map<std::string, std::string> expected = {
        {"x-kestovar-token", "first"},          {"x-blank", ""},      {"x-leading", "colons"},
        {"x-url", "http://127.0.0.1:80/event"}, {"x-padded", "a\tb"}, {"x-bare-lf", "a\nb"},
    };
    EXPECT_EQ(request.headers, expected);
    EXPECT_EQ(request.header("X-Kestovar-Token"), "first");
    EXPECT_EQ(request.header("X-Nothing"), std::nullopt);
}

// The first line is always the request line whatever it says, so its Content-Length is not a
// header and the body is empty.
TEST(HookRequestReaderTests, RequestLineIsNeverAHeader) {
    const auto request = wholeRequest("Content-Length: 5\r\nX-A: 1\r\n\r\n");
    EXPECT_EQ(request.header("content-length"), std::nullopt);
    EXPECT_EQ(request.header("x-a"), "1");
}

// Case folding covers non-ASCII letters, so "X-ÄPFEL" is found as "x-äpfel".
TEST(HookRequestReaderTests, NonAsciiHeaderNamesMatchInAnyCase) {
    const auto request = wholeRequest("POST / HTTP/1.1\r\nX-ÄPFEL: grün\r\n\r\n");
    EXPECT_EQ(request.header("x-äpfel"), "grün");
}

// The bytes 0xFF and 0xFE never occur in UTF-8, so the whole request is refused.
TEST(HookRequestReaderTests, HeadThatIsNotUtf8IsInvalid) {
    HookRequestReader reader;
    EXPECT_TRUE(isInvalid(reader.append("POST / HTTP/1.1\r\nX-A: \xff\xfe\r\n\r\n{}")));
}

// Arrays, strings, truncated JSON, an empty body, null, and an object holding an invalid UTF-8
// byte all become {}, while the headers are still returned.
TEST(HookRequestReaderTests, BodiesThatAreNotObjectsGiveTheEmptyObject) {
    for (const std::string body : {"[1,2]", "\"text\"", "{\"a\":", "", "null", "{\"a\":\"\xff\"}"}) {
        const auto request = wholeRequest(post(body));
        EXPECT_EQ(request.json, nlohmann::json::object()) << body;
        EXPECT_EQ(request.header("x-kestovar-token"), "secret");
    }
}

// Nested objects in the body are kept as they are.
TEST(HookRequestReaderTests, ToolResponseIsKept) {
    const auto request = wholeRequest(post(R"({"tool_response":{"is_error":true}})"));
    EXPECT_EQ(request.json["tool_response"]["is_error"], true);
}

// After Complete, or after peerClosed cuts a request short, finished() is true and every further
// append is Invalid.
TEST(HookRequestReaderTests, FinishedReaderRefusesEverything) {
    HookRequestReader complete;
    ASSERT_TRUE(completed(complete.append(post(kBody))));
    EXPECT_TRUE(complete.finished());
    EXPECT_TRUE(isInvalid(complete.append(post(kBody))));

    HookRequestReader closed;
    EXPECT_TRUE(needsMore(closed.append(post(kBody).substr(0, 40))));
    closed.peerClosed();
    EXPECT_TRUE(closed.finished());
    EXPECT_TRUE(isInvalid(closed.append(post(kBody).substr(40))));
}
