/*
 * Pins down how each DiagnosticValue factory turns run-time input into rendered text. Absent input
 * becomes "none" and input that fails a check becomes "other". Only names, short ids, id prefixes,
 * listed choices, case names, error kinds, audited text, numbers and sizes come through, each in a
 * bounded shape. The static_asserts make sure no constructor takes a plain string, so these
 * factories are the only route in. Local helper types supply an enum, an error that carries a
 * payload and a plain record, so that caseName and errorKind are driven through the
 * diagnosticCaseName and diagnosticErrorCode functions they look up. A parameterized suite feeds
 * titles, commands and paths through every factory and checks that none of that text survives.
 */
#include "KestovarCore/Diagnostics/DiagnosticValue.h"

#include "KestovarCore/Diagnostics/DiagnosticCategory.h"
#include "KestovarCore/Diagnostics/DiagnosticField.h"
#include "KestovarCore/PlacementMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ios>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

std::string rendered(const DiagnosticValue& value) {
    return value.rendered();
}

// The enumerators have explicit values 3 and 7, so the "Failure#7" expected below shows that
// errorKind prints the enumerator's value, not its position.
struct Store {
    enum class Failure { locked = 3, corrupt = 7 };
};

// An error whose case carries a payload (the path it failed on).
struct SessionFailure {
    enum class Case { sqlite, unreadable } kind;
    std::string path;
};

// Found by both caseName and errorKind for SessionFailure; it names only the case, so the path
// field never reaches the output ("SessionFailure.sqlite").
std::string_view diagnosticCaseName(const SessionFailure& failure) {
    return failure.kind == SessionFailure::Case::sqlite ? "sqlite" : "unreadable";
}

struct WeirdLabel {};
// Returns a label containing a space, which the name rules reject: caseName renders it as "other"
// and errorKind falls back to "WeirdLabel#1".
std::string_view diagnosticCaseName(const WeirdLabel&) {
    return "has space";
}

struct Coded {};
// Gives errorKind a code to print, so a Coded value renders as "Coded#42".
int diagnosticErrorCode(const Coded&) {
    return 42;
}

// Has no diagnosticCaseName, so caseName falls back to the type's own name, "PlainRecord".
struct PlainRecord {
    int width = 3;
};

// A plain enum whose case name comes from the overload below rather than from the type's name.
enum class FocusMode { followsFocus, fixed };
std::string_view diagnosticCaseName(FocusMode mode) {
    return mode == FocusMode::followsFocus ? "followsFocus" : "fixed";
}

// Run-time text has no way in except through the checked constructors.
static_assert(!std::is_constructible_v<DiagnosticValue, std::string>);
static_assert(!std::is_constructible_v<DiagnosticValue, std::string_view>);
static_assert(!std::is_constructible_v<DiagnosticLiteral, std::string>);
// A DiagnosticField can't be built from a literal key plus a run-time string value either.
static_assert(!std::is_constructible_v<DiagnosticField, DiagnosticLiteral, std::string>);

// A DiagnosticLiteral converts implicitly and renders verbatim; token("a") compares equal to
// name("a"), so a valid token yields the same value name would.
TEST(DiagnosticValueTests, LiteralsAndTokensPassUnchanged) {
    DiagnosticValue literal = DiagnosticLiteral("auto mode");
    EXPECT_EQ(rendered(literal), "auto mode");
    EXPECT_EQ(rendered(DiagnosticValue::token("listener")), "listener");
    EXPECT_EQ(DiagnosticValue::token("a"), DiagnosticValue::name("a"));
}

// Traced case by case: absent gives "none" and empty gives "other"; 40 characters pass but 41
// fail; a space, slash, colon, star, non-ASCII letter, tab or embedded NUL turns the whole value
// into "other"; letters, digits, dot, dash and underscore pass.
TEST(DiagnosticValueTests, NameKeepsOnlySafeNames) {
    struct Case {
        std::optional<std::string> input;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, "none"},
        {"", "other"},
        {std::string(40, 'a'), std::string(40, 'a')},
        {std::string(41, 'a'), "other"},
        {"has space", "other"},
        {"a/b", "other"},
        {"a:b", "other"},
        {"a*b", "other"},
        {"caf\u00e9", "other"},
        {"NSInvalidArgumentException", "NSInvalidArgumentException"},
        {"v1.2-beta_3", "v1.2-beta_3"},
        {"tab\there", "other"},
        {std::string("nul\0x", 5), "other"},
    };
    for (const Case& c : cases) {
        // Converts the owned optional string into the optional string_view that name takes; an
        // empty optional stays empty, so it renders "none".
        std::optional<std::string_view> input;
        if (c.input) {
            input = *c.input;
        }
        EXPECT_EQ(rendered(DiagnosticValue::name(input)), c.expected) << c.input.value_or("<absent>");
    }
}

// shortID looks only at the first 8 characters and keeps them when every one is allowed; if any of
// those 8 is not allowed, the whole id becomes "other". Empty or absent input gives "none".
TEST(DiagnosticValueTests, ShortIDKeepsTheFirstEightSafeCharacters) {
    EXPECT_EQ(rendered(DiagnosticValue::shortID("0123456789abcdef")), "01234567");
    EXPECT_EQ(rendered(DiagnosticValue::shortID("abc.defgh")), "other"); // "." among the first 8
    EXPECT_EQ(rendered(DiagnosticValue::shortID("abcdefgh.ij")),
              "abcdefgh"); // after the 8th: never looked at
    EXPECT_EQ(rendered(DiagnosticValue::shortID("abc")), "abc");
    EXPECT_EQ(rendered(DiagnosticValue::shortID("")), "none");
    EXPECT_EQ(rendered(DiagnosticValue::shortID(std::nullopt)), "none");
    EXPECT_EQ(rendered(DiagnosticValue::shortID("a-b_c-d_e")), "a-b_c-d_");
    EXPECT_EQ(rendered(DiagnosticValue::shortID("abc d")), "other");
    // A combining accent on the eighth letter belongs to that character.
    EXPECT_EQ(rendered(DiagnosticValue::shortID("abcdefgh\u0301xyz")), "other");
    // Bytes that do not form valid UTF-8 give "other".
    EXPECT_EQ(rendered(DiagnosticValue::shortID("\xff\xfe")), "other");
}

// kindOfID gives "plain" when there is no colon, the empty id included. Otherwise it gives the
// text before the first colon when that text passes the name rules, and "other" when that text is
// empty or, as with "open file", contains a space.
TEST(DiagnosticValueTests, KindOfIDIsThePartBeforeTheFirstColon) {
    EXPECT_EQ(rendered(DiagnosticValue::kindOfID("toolu_01")), "plain");
    EXPECT_EQ(rendered(DiagnosticValue::kindOfID("permission:answer:req-1:yes please")), "permission");
    EXPECT_EQ(rendered(DiagnosticValue::kindOfID(":answer")), "other");
    EXPECT_EQ(rendered(DiagnosticValue::kindOfID("open file:/home/ada")), "other");
    EXPECT_EQ(rendered(DiagnosticValue::kindOfID("")), "plain");
}

// oneOf matches exactly and case-sensitively against the list, then renders the match with its
// space turned into an underscore ("Left rail" becomes "Left_rail"). Absent gives "none" and
// anything unlisted gives "other".
TEST(DiagnosticValueTests, OneOfPassesOnlyAllowedEntries) {
    EXPECT_EQ(rendered(DiagnosticValue::oneOf("Left rail", {"Automatic", "Left rail"})), "Left_rail");
    EXPECT_EQ(rendered(DiagnosticValue::oneOf("left rail", {"Automatic", "Left rail"})), "other");
    EXPECT_EQ(rendered(DiagnosticValue::oneOf(std::nullopt, {"Automatic"})), "none");
    EXPECT_EQ(rendered(DiagnosticValue::oneOf("", {"Automatic"})), "other");
}

// caseName uses a diagnosticCaseName overload when there is one (FocusMode, SessionFailure) and
// runs its result through the name rules, so WeirdLabel gives "other". With no overload, as for
// PlainRecord, it uses the type's name.
TEST(DiagnosticValueTests, CaseNameOfChoicesAndRecords) {
    EXPECT_EQ(rendered(DiagnosticValue::caseName(FocusMode::followsFocus)), "followsFocus");
    EXPECT_EQ(rendered(DiagnosticValue::caseName(DiagnosticCategory::dravenn)), "dravenn");
    EXPECT_EQ(rendered(DiagnosticValue::caseName(PlacementMode::floatingChip)), "floatingChip");
    EXPECT_EQ(rendered(DiagnosticValue::caseName(SessionFailure{SessionFailure::Case::sqlite, "/x"})),
              "sqlite");
    EXPECT_EQ(rendered(DiagnosticValue::caseName(WeirdLabel{})), "other");
    EXPECT_EQ(rendered(DiagnosticValue::caseName(PlainRecord{})), "PlainRecord");
}

// The forms are TypeName#code or TypeName.case. Enums print their value, diagnosticCaseName types
// their case, and diagnosticErrorCode types their code. error_code prints its category name and
// value, other exceptions their dynamic type with #1, and filesystem_error its error_code.
// exception_ptr prints whatever it holds, and a null one gives "none". The message never appears.
TEST(DiagnosticValueTests, ErrorKindNamesTypeAndCaseOrCodeButNeverTheMessage) {
    EXPECT_EQ(rendered(DiagnosticValue::errorKind(Store::Failure::corrupt)), "Failure#7");
    EXPECT_EQ(
        rendered(DiagnosticValue::errorKind(SessionFailure{SessionFailure::Case::sqlite, "/home/ada/db"})),
        "SessionFailure.sqlite");
    EXPECT_EQ(rendered(DiagnosticValue::errorKind(WeirdLabel{})), "WeirdLabel#1");
    EXPECT_EQ(rendered(DiagnosticValue::errorKind(Coded{})), "Coded#42");
    EXPECT_EQ(rendered(DiagnosticValue::errorKind(std::make_error_code(std::errc::timed_out))),
              "generic#110");
    EXPECT_EQ(rendered(DiagnosticValue::errorKind(std::error_code(2, std::system_category()))), "system#2");
    EXPECT_EQ(rendered(DiagnosticValue::errorKind(std::runtime_error("cannot open /home/ada/notes.txt"))),
              "runtime_error#1");
    const std::exception& base = std::out_of_range("index 7 of \"secret\"");
    EXPECT_EQ(rendered(DiagnosticValue::errorKind(base)), "out_of_range#1"); // the dynamic type
    // filesystem_error carries a path and a message, but errorKind shows only its error_code, and
    // the result is the same whether it is passed directly or inside an exception_ptr.
    std::filesystem::filesystem_error fsError("cannot read", "/home/ada/.ssh/id_ed25519",
                                              std::make_error_code(std::errc::permission_denied));
    EXPECT_EQ(rendered(DiagnosticValue::errorKind(fsError)), "generic#13");
    EXPECT_EQ(rendered(DiagnosticValue::errorKind(std::make_exception_ptr(fsError))), "generic#13");
    // A thrown value that is not an exception is named by its type, with #1.
    EXPECT_EQ(rendered(DiagnosticValue::errorKind(std::make_exception_ptr(42))), "int#1");
    EXPECT_EQ(rendered(DiagnosticValue::errorKind(std::exception_ptr())), "none");
}

// errorTypeName keeps the innermost part of the type's name: enclosing namespaces and classes are
// dropped (Failure), and so are template arguments (optional). A closure type has no name that
// passes, so it becomes "Error".
TEST(DiagnosticValueTests, ErrorTypeNameIsTheInnermostSafeName) {
    EXPECT_EQ(DiagnosticValue::errorTypeName(typeid(Store::Failure)), "Failure");
    EXPECT_EQ(DiagnosticValue::errorTypeName(typeid(std::filesystem::filesystem_error)), "filesystem_error");
    EXPECT_EQ(DiagnosticValue::errorTypeName(typeid(std::optional<Store::Failure>)), "optional");
    // The library's ABI tag is not part of the name.
    EXPECT_EQ(DiagnosticValue::errorTypeName(typeid(std::ios_base::failure)), "failure");
    auto lambda = [] {};
    EXPECT_EQ(DiagnosticValue::errorTypeName(typeid(lambda)), "Error");
}

// Each \r and \n becomes one space, so \r\n turns into two spaces after "sessions". The text is
// then cut at 600 characters.
TEST(DiagnosticValueTests, AuditedFlattensLineBreaksAndCutsAt600Characters) {
    EXPECT_EQ(rendered(DiagnosticValue::audited("3 sessions\r\n2 failed\rok\nend")),
              "3 sessions  2 failed ok end");
    EXPECT_EQ(rendered(DiagnosticValue::audited(std::string(1000, 'x'))), std::string(600, 'x'));
    std::string accented;
    for (int i = 0; i < 700; ++i) {
        accented += "e\u0301"; // one character, three bytes
    }
    std::string cut = rendered(DiagnosticValue::audited(accented));
    // 600 characters times 3 bytes: the limit counts whole characters and never separates the
    // accent from its letter.
    EXPECT_EQ(cut.size(), 600u * 3);
}

// count prints the signed integer, milliseconds appends "ms", bytes appends "B" with no digit
// grouping, and boolean gives yes or no.
TEST(DiagnosticValueTests, NumbersAndFlags) {
    EXPECT_EQ(rendered(DiagnosticValue::count(-12)), "-12");
    EXPECT_EQ(rendered(DiagnosticValue::count(0)), "0");
    EXPECT_EQ(rendered(DiagnosticValue::milliseconds(250)), "250ms");
    EXPECT_EQ(rendered(DiagnosticValue::milliseconds(0)), "0ms");
    EXPECT_EQ(rendered(DiagnosticValue::bytes(1'000'000)), "1000000B");
    EXPECT_EQ(rendered(DiagnosticValue::boolean(true)), "yes");
    EXPECT_EQ(rendered(DiagnosticValue::boolean(false)), "no");
}

// Each dimension is rounded half away from zero (10.5 gives 11, -10.5 gives -11). Infinity and NaN
// render 0, as do 2e9 and -1e9, while 999999999.4 survives as 999999999 and 0.49 rounds to 0.
TEST(DiagnosticValueTests, SizeRoundsHalvesAwayFromZeroAndDropsHugeValues) {
    EXPECT_EQ(rendered(DiagnosticValue::size(320, 180)), "320x180");
    EXPECT_EQ(rendered(DiagnosticValue::size(10.5, -10.5)), "11x-11");
    EXPECT_EQ(rendered(DiagnosticValue::size(std::numeric_limits<double>::infinity(), 2e9)), "0x0");
    EXPECT_EQ(rendered(DiagnosticValue::size(std::nan(""), 999'999'999.4)), "0x999999999");
    EXPECT_EQ(rendered(DiagnosticValue::size(-1e9, 0.49)), "0x0");
}

// Titles, prompts, commands, paths and URLs must never come through a
// constructor that takes run-time text.
class UserContentNeverPasses : public testing::TestWithParam<std::string> {};

// For each text, every factory must give a fixed word or a bounded shape. shortID may pass up to 8
// characters free of space, slash, backslash and tilde. caseName may give the SessionFailure's
// case. errorKind must never contain the text, a slash or a space.
TEST_P(UserContentNeverPasses, ThroughAnyConstructor) {
    const std::string& text = GetParam();
    // The words that factories produce when input is absent, rejected, or has no id kind.
    const std::string fixedWords[] = {"none", "other", "plain"};
    auto isFixed = [&](const DiagnosticValue& value) {
        return std::find(std::begin(fixedWords), std::end(fixedWords), value.rendered()) !=
               std::end(fixedWords);
    };
    EXPECT_TRUE(isFixed(DiagnosticValue::name(text))) << DiagnosticValue::name(text).rendered();
    // An id keeps at most its first 8 characters, never a whole word run or a path.
    std::string shortID = DiagnosticValue::shortID(text).rendered();
    EXPECT_TRUE(isFixed(DiagnosticValue::shortID(text)) ||
                (shortID.size() <= 8 && shortID.find_first_of(" /\\~") == std::string::npos))
        << shortID;
    EXPECT_TRUE(isFixed(DiagnosticValue::kindOfID(text))) << DiagnosticValue::kindOfID(text).rendered();
    EXPECT_TRUE(isFixed(DiagnosticValue::oneOf(text, {"yes", "no"})));
    // SessionFailure{{}, text} value-initialises kind to its first enumerator, sqlite, so "sqlite"
    // is the one non-fixed result allowed here.
    EXPECT_TRUE(isFixed(DiagnosticValue::caseName(SessionFailure{{}, text})) ||
                DiagnosticValue::caseName(SessionFailure{{}, text}).rendered() == "sqlite");
    for (const DiagnosticValue& kind :
         {DiagnosticValue::errorKind(std::runtime_error(text)),
          DiagnosticValue::errorKind(std::logic_error(text)),
          DiagnosticValue::errorKind(std::make_exception_ptr(std::invalid_argument(text))),
          DiagnosticValue::errorKind(SessionFailure{SessionFailure::Case::unreadable, text})}) {
        EXPECT_EQ(kind.rendered().find(text), std::string::npos) << kind.rendered();
        EXPECT_EQ(kind.rendered().find('/'), std::string::npos) << kind.rendered();
        EXPECT_EQ(kind.rendered().find(' '), std::string::npos) << kind.rendered();
    }
}

// Every value contains a space, slash, backslash, colon, line break or non-ASCII letter, so the
// name rules reject it.
INSTANTIATE_TEST_SUITE_P(TitlesPromptsCommandsPaths, UserContentNeverPasses,
                         testing::Values("Fix the flaky login test", "Refactor auth: keep the session cookie",
                                         "please explain why CI fails", "rm -rf build && make -j8",
                                         "git push --force origin main", "/home/ada/projects/secret/notes.md",
                                         "~/.ssh/id_ed25519", "\\\\server\\ada\\Desktop", "caf\u00e9-menu",
                                         "line one\nline two", "Write a haiku"));

// kindOfID keeps the text before the first colon, so a URL shows only its scheme. name rejects the
// URL outright, and shortID rejects it because its first 8 characters include a colon and slashes.
TEST(DiagnosticValueTests, AUrlShowsAtMostItsScheme) {
    const std::string url = "https://github.com/ada/private-repo/pull/7?token=abc";
    EXPECT_EQ(DiagnosticValue::name(url).rendered(), "other");
    EXPECT_EQ(DiagnosticValue::shortID(url).rendered(), "other");
    EXPECT_EQ(DiagnosticValue::kindOfID(url).rendered(), "https");
}

} // namespace
