/*
 * Checks a one-time preferences migration. It copies a fixed set of keys from a former suite into
 * the standard store and then sets a boolean marker, and it does not run again once that marker is
 * a true boolean. The fixture keeps an in-memory standard store and an optional in-memory former
 * suite. migrate() hands PreferencesMigration::run an opener that records each requested suite
 * name and returns either nullptr or a Forwarding wrapper over the fixture's former suite, so
 * changes made between two runs are seen by the second one. The last test repeats the copy with
 * file-backed stores in a temporary folder.
 */
#include "KestovarCore/Preferences/PreferencesMigration.h"

#include "KestovarCore/Preferences/FileUserDefaults.h"
#include "KestovarCore/Preferences/InMemoryUserDefaults.h"

#include "../TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using Values = std::map<std::string, UserDefaultsValue, std::less<>>;

// Holds the five keys the migration must copy, as data, booleans and a map of lists, plus
// "tolvane.unrelated", which it must leave behind; the tests derive their expected stores from
// this map.
const Values kFormer{
    {"tolvane.settings.v1", UserDefaultsValue::data(R"({"bubbleSize":"large"})")},
    {"tolvane.hooks.declined", true},
    {"tolvane.shows-diagnostics.v1", false},
    {"tolvane.surface-positions.v1",
     UserDefaultsValue::Map{{"display-1", UserDefaultsValue::List{0.25, 0.5}}}},
    {"tolvane.surface-positions.v2", UserDefaultsValue::data("[]")},
    {"tolvane.unrelated", "left behind"},
};

class PreferencesMigrationTests : public testing::Test {
protected:
    void migrate() {
        // The opener records each suite name before deciding what to return, so a test can tell a
        // suite that was never asked for from one that was opened and found empty.
        PreferencesMigration::run(standard, [this](std::string_view suite) -> std::unique_ptr<UserDefaults> {
            openedSuites.emplace_back(suite);
            // A reset former stands for a suite that cannot be opened; nullptr is the only signal
            // the migration gets for that.
            if (!former) {
                return nullptr;
            }
            // Hands out a view onto the fixture, so reads can be counted.
            return std::make_unique<Forwarding>(*former);
        });
    }

    // Passes every call through to the fixture's store by reference, so reads land on the object
    // whose readCount the tests check, and the migration can destroy its unique_ptr without
    // destroying the fixture's suite.
    struct Forwarding final : UserDefaults {
        explicit Forwarding(InMemoryUserDefaults& target) : target(target) {}
        std::optional<UserDefaultsValue> value(std::string_view key) const override {
            return target.value(key);
        }
        void set(std::string_view key, UserDefaultsValue value) override {
            target.set(key, std::move(value));
        }
        void remove(std::string_view key) override { target.remove(key); }
        Result<void> synchronize() override { return target.synchronize(); }
        InMemoryUserDefaults& target;
    };

    InMemoryUserDefaults standard;
    // Starts filled with kFormer; tests reset() it to make the suite unopenable or call emplace()
    // to make it empty.
    std::optional<InMemoryUserDefaults> former{std::in_place, kFormer};
    std::vector<std::string> openedSuites;
};

} // namespace

TEST_F(PreferencesMigrationTests, CopiesTheFiveKeysOnceWhateverTheirType) {
    migrate();
    EXPECT_EQ(openedSuites, std::vector<std::string>{"TolvaneApp"});
    Values expected = kFormer;
    expected.erase("tolvane.unrelated");
    // After the first run the store holds the five copied keys with their original types and
    // values, plus the marker: six entries.
    expected.emplace("kestovar.migrated-from-tolvane", true);
    EXPECT_EQ(standard.values(), expected);
    // One synchronize for the one run that copied.
    EXPECT_EQ(standard.synchronizeCount(), 1);

    // A second launch opens nothing and copies nothing, even after the user
    // removed a copied key.
    standard.remove("tolvane.hooks.declined");
    // Changing the former value checks that a second run does not read it again: the copied value
    // must stay the original.
    former->set("tolvane.settings.v1", UserDefaultsValue::data("{}"));
    migrate();
    // The count is still one, so the marker made the second run return before it called the
    // opener.
    EXPECT_EQ(openedSuites.size(), 1u);
    EXPECT_FALSE(standard.contains("tolvane.hooks.declined"));
    EXPECT_EQ(standard.data("tolvane.settings.v1"), R"({"bubbleSize":"large"})");
}

TEST_F(PreferencesMigrationTests, WithTheMarkerSetNothingIsRead) {
    standard.set("kestovar.migrated-from-tolvane", true);
    migrate();
    EXPECT_TRUE(openedSuites.empty());
    // A read count of zero shows that no value was read through Forwarding.
    EXPECT_EQ(former->readCount("tolvane.settings.v1"), 0);
    // Only the marker the test set itself is present.
    EXPECT_EQ(standard.values().size(), 1u);
}

TEST_F(PreferencesMigrationTests, EmptyFormerSuiteOnlySetsTheMarker) {
    // emplace() with no arguments leaves an empty suite that still opens, so the migration
    // completes and writes the marker although it copied nothing.
    former.emplace();
    migrate();
    EXPECT_EQ(standard.values(), (Values{{"kestovar.migrated-from-tolvane", true}}));
}

TEST_F(PreferencesMigrationTests, SuiteThatCannotBeOpenedLeavesTheMarkerUnset) {
    former.reset();
    migrate();
    // Without a suite the marker stays unset, so the next run tries again; that run copies all
    // five keys and sets the marker, 5 + 1 = 6 values.
    EXPECT_TRUE(standard.values().empty());
    former.emplace(kFormer);
    migrate();
    EXPECT_EQ(standard.boolean("kestovar.migrated-from-tolvane"), true);
    EXPECT_EQ(standard.values().size(), 6u);
}

TEST_F(PreferencesMigrationTests, ValuesOfTheOwnDomainWin) {
    // A key already in the standard store keeps its own value while the other keys are still
    // copied, so the store again holds five keys plus the marker.
    standard.set("tolvane.settings.v1", UserDefaultsValue::data(R"({"bubbleSize":"small"})"));
    migrate();
    EXPECT_EQ(standard.data("tolvane.settings.v1"), R"({"bubbleSize":"small"})");
    EXPECT_EQ(standard.boolean("tolvane.hooks.declined"), true);
    EXPECT_EQ(standard.data("tolvane.surface-positions.v2"), "[]");
    EXPECT_EQ(standard.values().size(), 6u);
}

TEST_F(PreferencesMigrationTests, MarkerOfAnotherTypeDoesNotCountAsDone) {
    // A marker stored as text is not a true boolean, so the suite is opened once and the marker is
    // rewritten as true.
    standard.set("kestovar.migrated-from-tolvane", "yes");
    migrate();
    EXPECT_EQ(openedSuites.size(), 1u);
    EXPECT_EQ(standard.boolean("kestovar.migrated-from-tolvane"), true);
}

// The own file's "tolvane.hooks.declined" has an unknown type tag, so boolean() gives nullopt but
// contains() is true, and the migration keeps it instead of copying the former boolean; checking
// through a reopened store shows the results reached the file.
TEST(PreferencesMigrationFileTests, CopiesBetweenDomainFilesAndKeepsUnreadableOwnEntries) {
    TemporaryFolder folder;
    TemporaryFolder::put(folder / "TolvaneApp.json",
                         R"({"tolvane.settings.v1":{"type":"data","value":"e30="},
                             "tolvane.hooks.declined":{"type":"boolean","value":true}})",
                         0600);
    TemporaryFolder::put(folder / "kestovar.json",
                         R"({"tolvane.hooks.declined":{"type":"someday","value":1}})", 0600);
    auto standard = std::move(FileUserDefaults::open(folder.path(), "kestovar")).value();
    PreferencesMigration::run(*standard, [&](std::string_view suite) -> std::unique_ptr<UserDefaults> {
        auto opened = FileUserDefaults::open(folder.path(), suite);
        // A failed open becomes nullptr, the same signal as a suite that cannot be opened.
        return opened.ok() ? std::move(opened).value() : nullptr;
    });
    auto reopened = std::move(FileUserDefaults::open(folder.path(), "kestovar")).value();
    EXPECT_EQ(reopened->data("tolvane.settings.v1"), "{}");
    EXPECT_TRUE(reopened->contains("tolvane.hooks.declined"));
    EXPECT_EQ(reopened->boolean("tolvane.hooks.declined"), std::nullopt); // the own entry stayed
    EXPECT_EQ(reopened->boolean("kestovar.migrated-from-tolvane"), true);
}
