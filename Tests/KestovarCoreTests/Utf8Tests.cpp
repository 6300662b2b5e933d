/*
 * Checks the UTF-8 helpers against one table of byte strings, each paired with its repaired form.
 * The parameterised suite sends every case through repair, the validity check, and decoding
 * followed by re-encoding, so all three must agree on where each invalid stretch starts and ends.
 * The other tests pin down decoded scalar values, the byte span each scalar covers, and what
 * append does with values that are no scalar.
 */
#include "KestovarCore/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string R = "\xEF\xBF\xBD"; // U+FFFD

struct RepairCase {
    std::string input;
    std::string expected;
};

// Prints the input bytes in hex so a failing case stays readable even when the text is not;
// std::hex stays set on the stream afterwards.
void PrintTo(const RepairCase& c, std::ostream* out) {
    for (unsigned char b : c.input) {
        *out << std::hex << static_cast<int>(b) << ' ';
    }
}

class Utf8RepairTests : public testing::TestWithParam<RepairCase> {};

TEST_P(Utf8RepairTests, ReplacesEachMaximalSubpart) {
    EXPECT_EQ(Utf8::repair(GetParam().input), GetParam().expected);
    EXPECT_TRUE(Utf8::isValid(Utf8::repair(GetParam().input)));
    // A text counts as valid exactly when repairing it changes nothing.
    EXPECT_EQ(Utf8::isValid(GetParam().input), GetParam().input == GetParam().expected);
}

// Decoding follows the same replacement rule: encoding the scalars again gives the repaired text.
TEST_P(Utf8RepairTests, ScalarsEncodeBackToTheRepairedText) {
    std::string encoded;
    for (char32_t scalar : Utf8::scalars(GetParam().input)) {
        Utf8::append(encoded, scalar);
    }
    EXPECT_EQ(encoded, GetParam().expected);
}

// The valid texts come first and must pass through unchanged, including an embedded NUL that the
// length-taking constructor keeps. Each invalid case expects one replacement per maximal bad
// stretch, so the two bytes of a cut sequence give one R, while each byte of an overlong or
// surrogate form gives its own R.
INSTANTIATE_TEST_SUITE_P(Sequences, Utf8RepairTests,
                         testing::Values(RepairCase{"", ""}, RepairCase{"plain", "plain"},
                                         RepairCase{"h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                                                    "h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
                                         RepairCase{std::string("a\0b", 3), std::string("a\0b", 3)},
                                         RepairCase{"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"}, // U+10FFFF
                                         RepairCase{"\xEF\xBF\xBD", "\xEF\xBF\xBD"},         // U+FFFD itself
                                         RepairCase{"\x61\x80\x62", "a" + R + "b"},     // stray continuation
                                         RepairCase{"\xFF\xFE", R + R},                 // never valid bytes
                                         RepairCase{"\xC0\xAF", R + R},                 // overlong lead
                                         RepairCase{"\xE0\x80\xAF", R + R + R},         // overlong three-byte
                                         RepairCase{"\xED\xA0\x80", R + R + R},         // surrogate
                                         RepairCase{"\xF4\x90\x80\x80", R + R + R + R}, // past U+10FFFF
                                         RepairCase{"\xE2\x82", R},                     // cut at the end
                                         RepairCase{"\xE2\x82\x78", R + "x"},           // cut in the middle
                                         RepairCase{"\xF0\x9F\x98", R},                 // cut four-byte
                                         RepairCase{"\xF0\x9F\x98\xF0\x9F\x98\x80", R + "\xF0\x9F\x98\x80"},
                                         // The Unicode standard's example of maximal subparts.
                                         RepairCase{"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                                                    "a" + R + R + R + "b" + R + "c" + R + R + "d"}));

TEST(Utf8ScalarTests, DecodesEachLength) {
    EXPECT_EQ(Utf8::scalars("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"),
              (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}));
    EXPECT_EQ(Utf8::scalars("\xE2\x82\x78"), (std::vector<char32_t>{U'\uFFFD', U'x'}));
}

// Each span holds the scalar, its byte offset and its byte length. The cut pair at offset 4 yields
// one replacement of length 2, so 0+1, 1+3, 4+2 and 6+1 tile all seven bytes.
TEST(Utf8ScalarTests, SpansCoverEveryByteOnce) {
    EXPECT_EQ(
        Utf8::scalarSpans("a\xE2\x82\xAC\xE2\x82x"),
        (std::vector<Utf8::ScalarSpan>{{U'a', 0, 1}, {U'\u20AC', 1, 3}, {U'\uFFFD', 4, 2}, {U'x', 6, 1}}));
}

TEST(Utf8ScalarTests, AppendReplacesWhatIsNoScalar) {
    std::string text;
    // Both surrogate ends, the first value past the last scalar and a far larger value each become
    // one replacement.
    for (char32_t value : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0x7FFFFFFF)}) {
        Utf8::append(text, value);
    }
    EXPECT_EQ(text, R + R + R + R);
}

} // namespace
