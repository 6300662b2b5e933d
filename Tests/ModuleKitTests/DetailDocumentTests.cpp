/*
 * Tests the parts of a detail document: DetailSection, DetailStep, DetailCommand, CommandID and
 * DetailVariant. A section's constructor derives its subtitle from the subtitle runs when runs are
 * given. noteLines splits that subtitle into lines. Equality compares nested children and the
 * payloads of actions and icons. CommandID builds and splits IDs of the form "verb:key", and a
 * document counts as empty only when it has no sections.
 */
#include "ModuleKit/DetailVariant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DetailSectionTests, SubtitleRunsReplaceTheSubtitleGiven) {
    // This gauge rides on the "40%" run of the subtitle.
    GaugeMetric gauge({.id = "ctx", .label = "Context", .fraction = 0.4});
    DetailSection withRuns({.id = "session:1",
                            .title = "Refactor",
                            .subtitle = "dropped",
                            .subtitleRuns = {{"Opus · ", std::nullopt}, {"40%", gauge}}});
    // The run texts are joined in order and replace the "dropped" subtitle that was passed in.
    EXPECT_EQ(withRuns.subtitle, "Opus · 40%");

    DetailSection plain({.id = "session:1", .title = "Refactor", .subtitle = "kept"});
    EXPECT_EQ(plain.subtitle, "kept");

    DetailSection bare({.id = "session:1", .title = "Refactor"});
    // With neither runs nor a subtitle, the subtitle stays absent.
    EXPECT_EQ(bare.subtitle, std::nullopt);
}

TEST(DetailSectionTests, RunsOfEmptyTextsStillGiveASubtitle) {
    DetailSection section({.id = "s", .title = "t", .subtitleRuns = {{"", std::nullopt}}});
    // Runs whose texts are all empty still give an empty subtitle, not an absent one.
    EXPECT_EQ(section.subtitle, "");
}

TEST(DetailSectionTests, NoteLinesAreTheTitleAndTheNonEmptySubtitleLines) {
    DetailSection note({.id = "note", .title = "Heads up", .subtitle = "first\n\nthird\n", .isNote = true});
    // The title comes first, then each subtitle line that is not empty. The blank middle line and
    // the trailing newline add nothing.
    EXPECT_EQ(note.noteLines(), (std::vector<std::string>{"Heads up", "first", "third"}));

    // isNote is not set here or below, yet noteLines still works, so it does not depend on that
    // flag.
    DetailSection titleOnly({.id = "note", .title = "Heads up"});
    EXPECT_EQ(titleOnly.noteLines(), std::vector<std::string>{"Heads up"});

    DetailSection blank({.id = "note", .title = "Heads up", .subtitle = "\n\n"});
    EXPECT_EQ(blank.noteLines(), std::vector<std::string>{"Heads up"});
}

TEST(DetailSectionTests, OnlyChildrenMakeASubmenu) {
    DetailCommand command{.id = "stop:3000", .moduleID = "kestovar.ports", .title = "Stop"};
    DetailSection busy({.id = "server:3000",
                        .title = "vite",
                        .action = DetailAction{DetailAction::Perform{command}},
                        .badge = "3000",
                        .command = command,
                        .isHeading = true,
                        .icon = DetailIcon{DetailIcon::Symbol{"server.rack"}},
                        .revealCommand = command});
    // An action, badge, command, heading flag, icon and reveal command together still do not make
    // a submenu.
    EXPECT_FALSE(busy.hasSubmenu());

    DetailSection parent({.id = "group", .title = "Servers", .children = {busy}});
    EXPECT_TRUE(parent.hasSubmenu());
    EXPECT_EQ(parent.children.front(), busy);
}

TEST(DetailSectionTests, EqualityReachesIntoChildrenAndPayloads) {
    // Each call builds a parent with one child, so any difference must come from inside that
    // child.
    auto row = [](std::int32_t pid, RoleColor colour) {
        DetailSection child({.id = "child",
                             .title = "Agent",
                             .action = DetailAction{DetailAction::FocusProcess{pid}},
                             .swatch = colour});
        return DetailSection({.id = "parent", .title = "Sessions", .children = {child}});
    };
    EXPECT_EQ(row(42, RoleColor::cyan), row(42, RoleColor::cyan));
    EXPECT_NE(row(42, RoleColor::cyan), row(43, RoleColor::cyan));
    EXPECT_NE(row(42, RoleColor::cyan), row(42, RoleColor::pink));

    DetailAction fileLog{
        DetailAction::ViewLog{{"vite", std::filesystem::path("/tmp/vite.log"), std::nullopt}}};
    DetailAction containerLog{DetailAction::ViewLog{{"vite", std::nullopt, "web-1"}}};
    // Both logs are named "vite", but one points to a file path and the other to a container, so
    // they differ.
    EXPECT_NE(fileLog, containerLog);
    // The same path under a different icon kind makes the icons unequal.
    EXPECT_NE(DetailIcon{DetailIcon::File{"/a"}}, DetailIcon{DetailIcon::Image{"/a"}});
}

TEST(DetailSectionTests, ActivityAndStepStateComeOnlyFromExactRawTexts) {
    // Only the exact lowercase text converts. "passed" is not an Activity.
    EXPECT_EQ(fromRaw<DetailSection::Activity>("failed"), DetailSection::Activity::failed);
    EXPECT_EQ(fromRaw<DetailStep::State>("failed"), DetailStep::State::failed);
    EXPECT_EQ(fromRaw<DetailSection::Activity>("Failed"), std::nullopt);
    EXPECT_EQ(fromRaw<DetailStep::State>("Failed"), std::nullopt);
    EXPECT_EQ(fromRaw<DetailSection::Activity>("passed"), std::nullopt);
    EXPECT_EQ(allCases<DetailStep::State>().size(), 6u);
}

TEST(DetailStepTests, LineJoinsNameAndDetailWithAMiddleDot) {
    DetailStep withDetail{
        .id = "lint", .name = "Lint", .state = DetailStep::State::failed, .detail = "2m 3s"};
    // The name and detail are joined with a space, a middle dot and a space.
    EXPECT_EQ(withDetail.line(), "Lint \u00b7 2m 3s");
    // Four bytes: two spaces and the two-byte UTF-8 middle dot.
    EXPECT_EQ(DetailStep::kDetailSeparator.size(), 4u);

    DetailStep bare{.id = "lint", .name = "Lint", .state = DetailStep::State::passed, .note = "never shown"};
    // With no detail, the line is the name alone, and the note never appears in it.
    EXPECT_EQ(bare.line(), "Lint");
}

TEST(DetailCommandTests, WithInputChangesOnlyTheInputText) {
    DetailCommand command{.id = "rename-session:abc",
                          .moduleID = "kestovar.claude",
                          .title = "Rename",
                          .confirmation = "Sure?",
                          .isDestructive = true,
                          .inputPlaceholder = "Name",
                          .inputSuggestion = "Refactor auth",
                          .inputNote = "Shown in the terminal too"};
    DetailCommand edited = command.withInput("New name");
    EXPECT_EQ(edited.inputText, "New name");
    edited.inputText = std::nullopt;
    // Clearing the input again restores equality, so withInput changed no other field.
    EXPECT_EQ(edited, command);
}

TEST(DetailCommandTests, IDsAreAVerbAColonAndAKey) {
    EXPECT_EQ(CommandID::make("rename-session", "abc"), "rename-session:abc");
    // Only the "verb:" prefix is removed, so the key keeps its later colons.
    EXPECT_EQ(CommandID::key("permission:answer:req-1:opt", "permission"), "answer:req-1:opt");
    EXPECT_EQ(CommandID::key("stop:3000", "stop"), "3000");
    // "stop:" gives an empty key, which is different from no key.
    EXPECT_EQ(CommandID::key("stop:", "stop"), "");
    // The prefix must be the exact verb followed by a colon, so "stopall:" does not match "stop".
    EXPECT_EQ(CommandID::key("stopall:3000", "stop"), std::nullopt);
    EXPECT_EQ(CommandID::key("stop", "stop"), std::nullopt);
    EXPECT_EQ(CommandID::key("", "stop"), std::nullopt);
}

TEST(DetailVariantTests, ADocumentWithoutSectionsIsEmpty) {
    // A title alone does not make the document non-empty, and an empty title does not make it
    // empty.
    EXPECT_TRUE((DetailVariant{.title = "Claude Code"}.isEmpty()));
    EXPECT_FALSE(
        (DetailVariant{.title = "", .sections = {DetailSection({.id = "a", .title = "b"})}}.isEmpty()));
    EXPECT_EQ(DetailIcon::kImageFallbackSymbol, "person.crop.circle.badge.clock");
    EXPECT_EQ(DetailIcon::kAppFallbackSymbol, "app.dashed");
}
