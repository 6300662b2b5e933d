/*
 * Tests Base64 and the tagged JSON form of UserDefaultsValue, in which each value is an object
 * with a "type" name and a "value". Round trips go through text JSON. Malformed input must read as
 * nullopt rather than as a partial value.
 */
#include "KestovarCore/Preferences/UserDefaultsValue.h"

#include "KestovarCore/Base64.h"
#include "KestovarCore/ReferenceDate.h"

#include <gtest/gtest.h>

using nlohmann::json;

// Inputs of 1, 2 and 3 bytes cover two, one and no padding characters; the last vector adds bytes
// above 0x7f, an embedded NUL and the '/' and '+' characters.
TEST(Base64Tests, KnownVectorsRoundTrip) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\x00\xfe", 3), "/wD+"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64::encode(bytes), text);
        EXPECT_EQ(Base64::decode(text), bytes) << text;
    }
}

// Covers missing or misplaced padding, line breaks and spaces, text after padding, characters
// outside the alphabet, and near-miss forms that must also be refused.
TEST(Base64Tests, MalformedTextIsRefused) {
    for (const char* text :
         {"Zg", "Zg=", "Z===", "====", "Zm9v\n", "Zm 9", "Zh==", "Zm9=", "Zg==Zg==", "Zm-v"}) {
        EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
    }
}

TEST(UserDefaultsValueTests, EveryTypeRoundTripsThroughItsTag) {
    // The half second checks that fractions survive; the value is in range, so it is dereferenced
    // directly.
    const auto date = *ReferenceDate::timePoint(765432100.5);
    // One value of each of the eight types, including data with NUL and 0xff bytes and empty
    // nested containers.
    const UserDefaultsValue values[] = {
        true,
        std::int64_t{-42},
        2.5,
        "text",
        UserDefaultsValue::data(std::string("{\"a\":1}\0\xff", 9)),
        date,
        UserDefaultsValue::List{1, "two", false},
        UserDefaultsValue::Map{{"x", UserDefaultsValue::List{}}, {"y", UserDefaultsValue::Map{}}},
    };
    for (const auto& value : values) {
        const json tagged = value.toTaggedJson();
        EXPECT_EQ(tagged["type"], value.typeName());
        // Going through dump() and parse() makes the check cover the text form, not only the
        // in-memory json object.
        EXPECT_EQ(UserDefaultsValue::fromTaggedJson(json::parse(tagged.dump())), value) << tagged.dump();
    }
    // A date's value is its seconds count as a JSON number; a data value is Base64 text.
    EXPECT_EQ(UserDefaultsValue(date).toTaggedJson(), json::parse(R"({"type":"date","value":765432100.5})"));
    EXPECT_EQ(UserDefaultsValue::data("hi").toTaggedJson(), json::parse(R"({"type":"data","value":"aGk="})"));
}

TEST(UserDefaultsValueTests, TextAndDataStayApart) {
    // The same text as a string and as data are different values, integer 1 differs from real 1.0,
    // and get<Data> on text gives nullptr instead of converting it.
    EXPECT_NE(UserDefaultsValue("aGk="), UserDefaultsValue::data("aGk="));
    EXPECT_NE(UserDefaultsValue(1), UserDefaultsValue(1.0));
    EXPECT_EQ(UserDefaultsValue("x").get<UserDefaultsValue::Data>(), nullptr);
}

class MalformedTaggedValue : public testing::TestWithParam<const char*> {};

TEST_P(MalformedTaggedValue, ReadsAsNothing) {
    EXPECT_EQ(UserDefaultsValue::fromTaggedJson(json::parse(GetParam())), std::nullopt);
}

// Each case breaks one rule: not an object, no type, no value, a value of the wrong JSON kind, an
// integer with a fraction or beyond int64, bad Base64, a date as text or out of range, untagged
// container elements, an unknown type name, a null string.
INSTANTIATE_TEST_SUITE_P(
    UserDefaultsValueTests, MalformedTaggedValue,
    testing::Values(R"(true)", R"({})", R"({"type":"boolean"})", R"({"type":"boolean","value":1})",
                    R"({"type":"integer","value":1.5})", R"({"type":"integer","value":18446744073709551615})",
                    R"({"type":"real","value":"1"})", R"({"type":"data","value":"not base64"})",
                    R"({"type":"date","value":"2025-01-01T00:00:00Z"})", R"({"type":"date","value":1e300})",
                    R"({"type":"array","value":[1]})", R"({"type":"dictionary","value":{"a":{"type":"x"}}})",
                    R"({"type":"url","value":"https://example.com"})", R"({"type":"string","value":null})"));

// NaN has no JSON number form, so it is written as null.
TEST(UserDefaultsValueTests, NonFiniteRealIsStoredAsNull) {
    EXPECT_TRUE(UserDefaultsValue(std::nan("")).toTaggedJson()["value"].is_null());
}
