/*
 * Tests SettingsStore against in-memory user defaults and a fake login item, covering load, save,
 * notification and login-item behaviour. Each fixture test seeds `defaults` first and then builds
 * the store lazily through `store()`, so the store reads whatever was seeded. Edits are checked
 * three ways: the in-memory settings, the announcements to subscribers, and the document parsed
 * back from the defaults. Two recording collaborators write into one shared event list, so a
 * single vector can show the relative order of notifications, saves and login-item calls. The last
 * test runs PreferencesMigration before building a store on the same defaults.
 */
#include "Settings/SettingsStore.h"

#include "KestovarCore/Diagnostics/DiagnosticLogger.h"
#include "KestovarCore/JsonAccess.h"
#include "KestovarCore/Preferences/FakeLoginItem.h"
#include "KestovarCore/Preferences/InMemoryUserDefaults.h"
#include "KestovarCore/Preferences/PreferencesMigration.h"

#include "ModuleGroupShorthand.h"

#include <gtest/gtest.h>

#include <algorithm>

using IDs = std::vector<std::string>;

namespace {

// Records the order in which the store talks to its collaborators.
class RecordingDefaults final : public UserDefaults {
public:
    // Forwards every call to an inner InMemoryUserDefaults but records only `set` and
    // `synchronize`, so reads and removals never appear in the event list. The list is held by
    // reference and must outlive this object.
    explicit RecordingDefaults(std::vector<std::string>& events) : m_events(events) {}
    std::optional<UserDefaultsValue> value(std::string_view key) const override { return m_inner.value(key); }
    void set(std::string_view key, UserDefaultsValue value) override {
        m_events.push_back("set " + std::string(key));
        m_inner.set(key, std::move(value));
    }
    void remove(std::string_view key) override { m_inner.remove(key); }
    Result<void> synchronize() override {
        m_events.push_back("synchronize");
        return m_inner.synchronize();
    }

private:
    std::vector<std::string>& m_events;
    InMemoryUserDefaults m_inner;
};

// Appends "login on" or "login off" to the same shared list and always reports success, so
// login-item calls interleave with the defaults events in one ordered record.
class RecordingLoginItem final : public LoginItem {
public:
    explicit RecordingLoginItem(std::vector<std::string>& events) : m_events(events) {}
    Result<void> apply(bool enabled) override {
        m_events.push_back(enabled ? "login on" : "login off");
        return {};
    }

private:
    std::vector<std::string>& m_events;
};

class SettingsStoreTests : public testing::Test {
protected:
    // Builds the store on first use so a test can seed `defaults` before it loads; resetting
    // `m_store` makes the next call load afresh.
    SettingsStore& store() {
        if (!m_store) {
            m_store = std::make_unique<SettingsStore>(defaults, loginItem);
        }
        return *m_store;
    }
    // Parses the raw data saved under the store's key; gives nullopt when that key holds no data
    // value.
    std::optional<nlohmann::json> stored() const {
        const auto data = defaults.data(SettingsStore::kStorageKey);
        return data ? JsonAccess::parse(*data) : std::nullopt;
    }
    // Stores the text as a data value, the form the store loads; the unreadable-data test shows
    // the same JSON held as a plain text value is not loaded.
    void storeText(const std::string& text) {
        defaults.set(SettingsStore::kStorageKey, UserDefaultsValue::data(text));
    }

    // Declared before `m_store`, so these are constructed before the store that is given them and
    // destroyed after it.
    InMemoryUserDefaults defaults;
    FakeLoginItem loginItem;
    std::unique_ptr<SettingsStore> m_store;
};

// Searches the shared logger's recent lines for a substring; because the logger is shared, lines
// written by earlier tests can also match.
bool logged(std::string_view text) {
    const auto lines = DiagnosticLogger::shared().recentLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

} // namespace

// Loading the defaults must not persist them, so the counters stay at zero and the login item is
// never called.
TEST_F(SettingsStoreTests, FreshDomainLoadsTheDefaultsAndWritesNothing) {
    EXPECT_EQ(store().settings(), KestovarSettings{});
    EXPECT_EQ(defaults.setCount(), 0);
    EXPECT_EQ(defaults.synchronizeCount(), 0);
    EXPECT_TRUE(loginItem.calls.empty());
    EXPECT_TRUE(store().moduleConfigurations().empty());
}

TEST_F(SettingsStoreTests, LoadsTheStoredDocument) {
    storeText(
        R"({"bubbleSize":"large","launchesAtLogin":true,"widgets":{"cpu":{"isEnabled":false,"options":{"k":"v"}}}})");
    EXPECT_EQ(store().settings().bubbleSize, KestovarSettings::BubbleSize::large);
    EXPECT_TRUE(store().settings().launchesAtLogin);
    EXPECT_TRUE(loginItem.calls.empty()); // loading never touches the login item
    // The widget's `options` map becomes its module configuration even though the widget is
    // disabled.
    EXPECT_EQ(store().moduleConfigurations(),
              (ModuleConfigurations{{"cpu", ModuleConfiguration{{{"k", "v"}}}}}));
}

// Three unreadable forms are tried: non-JSON, a JSON array, and a JSON object stored as text
// rather than data. After each reload the store shows the defaults and leaves the stored value
// untouched. The first edit then writes the complete document, which has 15 top-level keys.
TEST_F(SettingsStoreTests, UnreadableDataLoadsTheDefaultsUntilTheFirstEditReplacesIt) {
    for (const auto& bad : {UserDefaultsValue::data("not json"), UserDefaultsValue::data("[1]"),
                            UserDefaultsValue(R"({"bubbleSize":"large"})")}) { // text, not data
        defaults.set(SettingsStore::kStorageKey, bad);
        m_store.reset();
        EXPECT_EQ(store().settings(), KestovarSettings{});
        EXPECT_EQ(defaults.value(SettingsStore::kStorageKey), bad);
    }
    store().setWidgetEnabled("cpu", false);
    ASSERT_TRUE(stored());
    EXPECT_EQ(KestovarSettings::fromJson(*stored()), store().settings());
    EXPECT_EQ(stored()->size(), 15u); // the full document
}

// Expected order: the will-change handler still sees the stored value (login off), then
// subscribers receive the new value, then the document is set and synchronized, and only then is
// the login item applied.
TEST_F(SettingsStoreTests, AssignmentNotifiesBeforeStoringThenSavesThenAppliesTheLoginItem) {
    std::vector<std::string> events;
    RecordingDefaults recordingDefaults(events);
    RecordingLoginItem recordingLogin(events);
    SettingsStore recording(recordingDefaults, recordingLogin);
    recording.onWillChange([&] {
        events.push_back(std::string("will change, stored login ") +
                         (recording.settings().launchesAtLogin ? "on" : "off"));
    });
    recording.subscribe([&](const KestovarSettings& next) {
        events.push_back(std::string("value login ") + (next.launchesAtLogin ? "on" : "off"));
    });

    KestovarSettings next = recording.settings();
    next.launchesAtLogin = true;
    recording.setSettings(next);
    EXPECT_EQ(events, (IDs{"will change, stored login off", "value login on", "set tolvane.settings.v1",
                           "synchronize", "login on"}));

    // An equal document is announced, but neither saved nor applied.
    events.clear();
    recording.setSettings(next);
    EXPECT_EQ(events, (IDs{"will change, stored login on", "value login on"}));

    // A change that keeps the switch saves without touching the login item.
    events.clear();
    next.reducesMotion = true;
    recording.setSettings(next);
    EXPECT_EQ(events, (IDs{"will change, stored login on", "value login on", "set tolvane.settings.v1",
                           "synchronize"}));
}

// The first `setSettings` reaches both handlers (heard = 2); once both are unsubscribed, the
// second reaches neither.
TEST_F(SettingsStoreTests, UnsubscribedHandlersHearNothing) {
    int heard = 0;
    const auto id = store().subscribe([&](const KestovarSettings&) { ++heard; });
    const auto will = store().onWillChange([&] { ++heard; });
    store().setSettings(store().settings());
    store().unsubscribe(id);
    store().unsubscribe(will);
    store().setSettings(store().settings());
    EXPECT_EQ(heard, 2);

    // A subscriber may unsubscribe itself while being called.
    SettingsStore::SubscriptionID self = 0;
    self = store().subscribe([&](const KestovarSettings&) {
        ++heard;
        store().unsubscribe(self);
    });
    store().setSettings(store().settings());
    store().setSettings(store().settings());
    EXPECT_EQ(heard, 3);
}

// A failing login item leaves `launchesAtLogin` true both in memory and in the saved document. The
// log line carries the error kind and code but not the file path.
TEST_F(SettingsStoreTests, LoginItemFailureKeepsTheSwitchAndLogs) {
    loginItem.failure = IoError{"write", "/home/ada/.config/autostart/kestovar.desktop", EACCES};
    store().setSettings([&] {
        auto next = store().settings();
        next.launchesAtLogin = true;
        return next;
    }());
    EXPECT_EQ(loginItem.calls, std::vector<bool>{true});
    EXPECT_TRUE(store().settings().launchesAtLogin);
    ASSERT_TRUE(stored());
    EXPECT_EQ((*stored())["launchesAtLogin"], true);
    EXPECT_TRUE(logged("settings error loginItem.failed enable=yes error=IoError#13"));
    EXPECT_FALSE(logged("/home/ada"));

    // Nothing retries until the switch changes again.
    store().setWidgetEnabled("cpu", false);
    EXPECT_EQ(loginItem.calls.size(), 1u);
    loginItem.failure.reset();
    store().setSettings([&] {
        auto next = store().settings();
        next.launchesAtLogin = false;
        return next;
    }());
    EXPECT_EQ(loginItem.calls, (std::vector<bool>{true, false}));
}

// Counts one announcement per edit: setVisibility, setSettings, setWidgetEnabled "b", setSettings,
// setWidgetEnabled "zzz", setWidgetOption, and setWidgetEnabled "ports" make 7.
TEST_F(SettingsStoreTests, DisplayAndWidgetEditsAssignOnce) {
    int announcements = 0;
    store().subscribe([&](const KestovarSettings&) { ++announcements; });

    // An unknown display gets a new entry with an empty name, no disabled IDs and the requested
    // visibility.
    store().setVisibility(DisplaySettings::Visibility::always, "D1");
    EXPECT_EQ(store().settings().displays.at("D1"),
              (DisplaySettings{"", {}, DisplaySettings::Visibility::always}));

    auto next = store().settings();
    next.displays["D1"].disabledWidgetIDs = {"c", "a"};
    store().setSettings(next);
    // Disabling "b" adds it to {"c", "a"} and sorts the list, giving {"a", "b", "c"}.
    store().setWidgetEnabled("b", false, "D1");
    EXPECT_EQ(store().settings().displays.at("D1").disabledWidgetIDs, (IDs{"a", "b", "c"}));

    // Enabling a module that is not listed still sorts, which counts as a change.
    next = store().settings();
    next.displays["D1"].disabledWidgetIDs = {"c", "a"};
    store().setSettings(next);
    // "zzz" is not in the list, but sorting {"c", "a"} into {"a", "c"} changes the document, so
    // exactly one more save happens.
    const int saves = defaults.setCount();
    store().setWidgetEnabled("zzz", true, "D1");
    EXPECT_EQ(store().settings().displays.at("D1").disabledWidgetIDs, (IDs{"a", "c"}));
    EXPECT_EQ(defaults.setCount(), saves + 1);

    // Setting an option on an unknown widget creates it enabled; disabling it later keeps the
    // options, and its module configuration still carries them.
    store().setWidgetOption("ports", "scheme", "https");
    EXPECT_EQ(store().settings().widgets.at("ports"), (WidgetSettings{true, {{"scheme", "https"}}}));
    store().setWidgetEnabled("ports", false);
    EXPECT_EQ(store().settings().widgets.at("ports"), (WidgetSettings{false, {{"scheme", "https"}}}));
    EXPECT_EQ(store().moduleConfigurations().at("ports").value("scheme", ""), "https");

    EXPECT_EQ(announcements, 7);
}

// An empty display list changes nothing and announces nothing. Naming D1 and adding D2 is
// announced once in total, and D1 keeps its disabled widgets and visibility.
TEST_F(SettingsStoreTests, RememberDisplaysAssignsOnlyForNewOrRenamedDisplays) {
    int announcements = 0;
    store().subscribe([&](const KestovarSettings&) { ++announcements; });
    auto display = [](std::string id, std::string name) {
        return DisplaySnapshot{
            std::move(id), std::move(name), {0, 0, 100, 100}, {0, 0, 100, 100}, 1, true, {}};
    };
    store().rememberDisplays({});
    EXPECT_EQ(announcements, 0);

    store().setWidgetEnabled("cpu", false, "D1");
    store().setVisibility(DisplaySettings::Visibility::always, "D1");
    announcements = 0;
    store().rememberDisplays({display("D1", "Studio"), display("D2", "Built-in")});
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(store().settings().displays.at("D1"),
              (DisplaySettings{"Studio", {"cpu"}, DisplaySettings::Visibility::always}));
    EXPECT_EQ(store().settings().displays.at("D2").lastKnownName, "Built-in");

    // The same name for D2 is not a change, so nothing is announced; D1 is kept even though it is
    // no longer listed.
    store().rememberDisplays({display("D2", "Built-in")});
    EXPECT_EQ(announcements, 1);
    EXPECT_TRUE(store().settings().displays.contains("D1")); // disconnected, kept
}

TEST_F(SettingsStoreTests, NotchEditsTable) {
    // The displayed tabs in screen order: `agents` with members a, b and `code` with member gh.
    const std::vector<NotchEditingTab> displayed{{"agents", agents, {"a", "b"}}, {"code", code, {"gh"}}};
    NotchPreferences initial;
    initial.tabOrder = {"code"};
    initial.memberOrder["agents"] = {"b"};
    // Applied before each case subscribes, so its own announcement is not counted.
    auto withNotch = [&](const NotchPreferences& notch) {
        auto next = store().settings();
        next.notch = notch;
        store().setSettings(next);
    };

    struct Case {
        const char* name;
        std::function<void()> edit;
        std::function<void(const NotchPreferences&)> check;
    };
    // Each case expects the stored orders followed by the remaining displayed entries: tabOrder
    // {"code"} plus agents gives {"code", "agents"}, and members {"b"} plus a gives {"b", "a"}.
    // Both tab moves start at an end of that order, yet they still count as one announcement
    // because tabOrder grows from {"code"} to the pinned pair.
    const Case cases[] = {
        {"smart ordering on leaves the orders", [&] { store().setNotchSmartOrdering(true, displayed); },
         [&](const NotchPreferences& n) {
             EXPECT_TRUE(n.smartOrdering);
             EXPECT_EQ(n.tabOrder, initial.tabOrder);
             EXPECT_EQ(n.memberOrder, initial.memberOrder);
         }},
        {"smart ordering off pins the displayed order",
         [&] { store().setNotchSmartOrdering(false, displayed); },
         [&](const NotchPreferences& n) {
             EXPECT_FALSE(n.smartOrdering);
             EXPECT_EQ(n.tabOrder, (IDs{"code", "agents"}));
             EXPECT_EQ(n.memberOrder.at("agents"), (IDs{"b", "a"}));
             EXPECT_EQ(n.memberOrder.at("code"), (IDs{"gh"}));
         }},
        {"reorder members",
         [&] {
             store().reorderNotchMembers("agents", {"a", "b"}, displayed);
         },
         [&](const NotchPreferences& n) {
             EXPECT_EQ(n.memberOrder.at("agents"), (IDs{"a", "b"}));
         }},
        {"move a tab", [&] { store().moveNotchTab("code", -1, displayed); },
         [&](const NotchPreferences& n) {
             EXPECT_EQ(n.tabOrder, (IDs{"code", "agents"}));
         }},
        {"move the first tab back", [&] { store().moveNotchTab("agents", +1, displayed); },
         [&](const NotchPreferences& n) {
             EXPECT_EQ(n.tabOrder, (IDs{"code", "agents"}));
         }},
        {"toggle hidden pins first", [&] { store().toggleNotchHidden("gh", displayed); },
         [&](const NotchPreferences& n) {
             EXPECT_EQ(n.hiddenInNotch, std::set<std::string>{"gh"});
             EXPECT_EQ(n.tabOrder, (IDs{"code", "agents"}));
         }},
        {"system strip", [&] { store().setNotchShowsSystemStrip(false); },
         [&](const NotchPreferences& n) {
             EXPECT_FALSE(n.showsSystemStrip);
             EXPECT_EQ(n.tabOrder, initial.tabOrder);
         }},
        {"resting tabs", [&] { store().setNotchRestingTabs(NotchPreferences::RestingTabs::one); },
         [&](const NotchPreferences& n) { EXPECT_EQ(n.restingTabs, NotchPreferences::RestingTabs::one); }},
        {"resting style", [&] { store().setNotchRestingStyle(NotchPreferences::RestingStyle::strip); },
         [&](const NotchPreferences& n) {
             EXPECT_EQ(n.restingStyle, NotchPreferences::RestingStyle::strip);
         }},
        {"opens on", [&] { store().setNotchOpensOn(NotchPreferences::NotchOpening::click); },
         [&](const NotchPreferences& n) { EXPECT_EQ(n.opensOn, NotchPreferences::NotchOpening::click); }},
    };
    // Each case starts from `initial`, must be announced exactly once, and must reach the
    // defaults.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withNotch(initial);
        int announcements = 0;
        const auto id = store().subscribe([&](const KestovarSettings&) { ++announcements; });
        c.edit();
        store().unsubscribe(id);
        EXPECT_EQ(announcements, 1);
        c.check(store().settings().notch);
        EXPECT_EQ(KestovarSettings::fromJson(*stored()), store().settings()); // saved
    }
}

// Migration copies the former domain's document into `standard` before the store exists, so the
// store loads "small". Adding a new display then saves, and the saved document still says "small".
TEST(SettingsStoreLaunchTests, MigrationBeforeTheStoreLoadsTheCopiedDocument) {
    InMemoryUserDefaults standard;
    FakeLoginItem loginItem;
    // The factory ignores its argument and returns a former domain that holds the document under
    // the store's key.
    PreferencesMigration::run(standard, [](std::string_view) -> std::unique_ptr<UserDefaults> {
        auto former = std::make_unique<InMemoryUserDefaults>();
        former->set("tolvane.settings.v1", UserDefaultsValue::data(R"({"bubbleSize":"small"})"));
        return former;
    });
    SettingsStore store(standard, loginItem);
    EXPECT_EQ(store.settings().bubbleSize, KestovarSettings::BubbleSize::small);
    store.rememberDisplays({DisplaySnapshot{"D1", "Studio", {0, 0, 10, 10}, {0, 0, 10, 10}, 1, true, {}}});
    const auto saved = KestovarSettings::fromJson(*JsonAccess::parse(*standard.data("tolvane.settings.v1")));
    EXPECT_EQ(saved->bubbleSize, KestovarSettings::BubbleSize::small); // not saved over with the defaults
}
