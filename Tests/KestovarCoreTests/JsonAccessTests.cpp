/*
 * Checks JSON helpers that read typed members of an object without throwing. Each getter answers
 * only when the member is present with the matching type, and answers absent otherwise, also when
 * the input is not an object. parse and serialize wrap nlohmann::json so that failure gives an
 * absent result instead of an exception. An option replaces invalid UTF-8 with U+FFFD.
 */
#include "KestovarCore/JsonAccess.h"

#include <gtest/gtest.h>

namespace {

// 18446744073709551615 is the largest unsigned 64-bit value, which does not fit a signed 64-bit
// integer.
const nlohmann::json kSample = nlohmann::json::parse(R"({
  "s": "text", "b": true, "i": 42, "f": 2.5, "whole": 3.0, "big": 18446744073709551615,
  "n": null, "o": {"k": 1}, "a": [1, 2]
})");

TEST(JsonAccessTests, TypedGettersAnswerPresentValues) {
    EXPECT_EQ(JsonAccess::string(kSample, "s"), "text");
    EXPECT_EQ(JsonAccess::boolean(kSample, "b"), true);
    EXPECT_EQ(JsonAccess::integer(kSample, "i"), 42);
    // A float with no fractional part such as 3.0 is accepted as an integer, while 2.5 is not.
    EXPECT_EQ(JsonAccess::integer(kSample, "whole"), 3);
    EXPECT_EQ(JsonAccess::number(kSample, "f"), 2.5);
    EXPECT_EQ(JsonAccess::number(kSample, "i"), 42.0);
    ASSERT_NE(JsonAccess::object(kSample, "o"), nullptr);
    ASSERT_NE(JsonAccess::array(kSample, "a"), nullptr);
}

TEST(JsonAccessTests, MissingNullOrMistypedMembersAreAbsent) {
    EXPECT_FALSE(JsonAccess::string(kSample, "missing"));
    EXPECT_FALSE(JsonAccess::string(kSample, "n"));
    EXPECT_FALSE(JsonAccess::string(kSample, "i"));
    EXPECT_FALSE(JsonAccess::boolean(kSample, "s"));
    EXPECT_FALSE(JsonAccess::integer(kSample, "f"));
    // "big" is out of signed 64-bit range, so integer answers absent instead of wrapping.
    EXPECT_FALSE(JsonAccess::integer(kSample, "big"));
    EXPECT_FALSE(JsonAccess::integer(kSample, "s"));
    EXPECT_FALSE(JsonAccess::number(kSample, "b"));
    EXPECT_EQ(JsonAccess::object(kSample, "a"), nullptr);
    EXPECT_EQ(JsonAccess::array(kSample, "o"), nullptr);
    // A getter on a non-object value answers absent instead of throwing.
    EXPECT_FALSE(JsonAccess::string(nlohmann::json::array({1}), "s"));
}

TEST(JsonAccessTests, NonEmptyStringTreatsEmptyTextAsAbsent) {
    const auto object = nlohmann::json{{"empty", ""}, {"text", "x"}, {"number", 1}};
    EXPECT_FALSE(JsonAccess::nonEmptyString(object, "empty"));
    EXPECT_FALSE(JsonAccess::nonEmptyString(object, "number"));
    EXPECT_FALSE(JsonAccess::nonEmptyString(object, "missing"));
    EXPECT_EQ(JsonAccess::nonEmptyString(object, "text"), "x");
}

TEST(JsonAccessTests, ParseNeverThrows) {
    // The lone \xff byte is not valid UTF-8, so the default mode rejects it like any other
    // malformed text.
    for (const char* text : {"", "{", "[1,", "nul", "{\"a\":}", "\xff"}) {
        EXPECT_FALSE(JsonAccess::parse(text)) << text;
    }
    EXPECT_TRUE(JsonAccess::parse("[1]"));
    // parseObject also rejects JSON that is well formed but not an object at the top level.
    EXPECT_FALSE(JsonAccess::parseObject("[1]"));
    EXPECT_TRUE(JsonAccess::parseObject("{}"));
}

} // namespace

namespace {

TEST(JsonAccessTests, RepairParsesTextWithInvalidUtf8) {
    // \xE2\x82 is a three-byte sequence with its last byte missing. Repair replaces it with
    // U+FFFD, encoded as EF BF BD, and leaves the valid é alone.
    const std::string text = "{\"title\":\"caf\xC3\xA9 \xE2\x82\",\"n\":1}";
    EXPECT_FALSE(JsonAccess::parseObject(text));
    auto repaired = JsonAccess::parseObject(text, JsonAccess::InvalidUtf8::Repair);
    ASSERT_TRUE(repaired);
    EXPECT_EQ(JsonAccess::string(*repaired, "title"), "caf\xC3\xA9 \xEF\xBF\xBD");
    EXPECT_EQ(JsonAccess::integer(*repaired, "n"), 1);
    // Repair never turns broken JSON into JSON.
    EXPECT_FALSE(JsonAccess::parse("{\"a\":\xFF}", JsonAccess::InvalidUtf8::Repair));
}

TEST(JsonAccessTests, SerializeSortsKeysAndNeverThrows) {
    nlohmann::json value = {{"b", 1}, {"a", "x/y"}};
    EXPECT_EQ(JsonAccess::serialize(value), R"({"a":"x/y","b":1})");
    // The second argument is the indent width, which also turns on one member per line.
    EXPECT_EQ(JsonAccess::serialize(value, 2), "{\n  \"a\": \"x/y\",\n  \"b\": 1\n}");
    value["c"] = std::string("bad \xFF");
    // An invalid byte in a string value comes out as U+FFFD instead of making serialization throw.
    EXPECT_EQ(JsonAccess::serialize(value), "{\"a\":\"x/y\",\"b\":1,\"c\":\"bad \xEF\xBF\xBD\"}");
}

} // namespace
