#pragma once

#include "Settings/NotchEditingTab.h"

#include "ModuleKit/ModuleConfiguration.h"

#include "KestovarCore/DisplaySettings.h"
#include "KestovarCore/DisplaySnapshot.h"
#include "KestovarCore/KestovarSettings.h"
#include "KestovarCore/NotchPreferences.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LoginItem;
class UserDefaults;

// The one live settings document of the run. Loads it from the user defaults
// at construction, saves it on every change, tells its subscribers of every
// assignment (equal ones too) and keeps the login item in step with
// `launchesAtLogin`. Main thread only; no lock.
//
// Run the preferences migration before constructing the store, so the
// document it loads is the copied one.
class SettingsStore {
public:
    static constexpr std::string_view kStorageKey = "tolvane.settings.v1";

    using WillChange = std::function<void()>;
    using Subscriber = std::function<void(const KestovarSettings&)>;
    using SubscriptionID = int;

    // Loads the document; the default one when nothing or nothing readable is
    // stored. Writes nothing, logs nothing and leaves the login item alone.
    SettingsStore(UserDefaults& defaults, LoginItem& loginItem);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const KestovarSettings& settings() const { return m_settings; }
    // Every will-change handler runs, then every subscriber gets `settings`,
    // then it is stored; when it differs from the previous document it is
    // saved and, if `launchesAtLogin` changed, the login item is applied.
    void setSettings(KestovarSettings settings);

    // Subscribers of neither kind are called at subscription.
    SubscriptionID onWillChange(WillChange handler);
    SubscriptionID subscribe(Subscriber subscriber);
    void unsubscribe(SubscriptionID id);

    // One configuration per `widgets` entry, enabled or not.
    ModuleConfigurations moduleConfigurations() const;
    // Records each connected display's current name; assigns only when a name
    // is new or changed. Entries of disconnected displays stay.
    void rememberDisplays(const std::vector<DisplaySnapshot>& displays);

    // Each edit assigns once. `displayed`: the notch tabs as the caller shows
    // them; order edits and hiding first pin that order into the stored one.
    void setVisibility(DisplaySettings::Visibility visibility, const std::string& displayID);
    void setWidgetEnabled(const std::string& moduleID, bool enabled, const std::string& displayID);
    void setWidgetEnabled(const std::string& moduleID, bool enabled);
    void setWidgetOption(const std::string& moduleID, const std::string& key, const std::string& value);
    void setNotchShowsSystemStrip(bool shows);
    void setNotchRestingTabs(NotchPreferences::RestingTabs tabs);
    void setNotchRestingStyle(NotchPreferences::RestingStyle style);
    void setNotchOpensOn(NotchPreferences::NotchOpening opening);
    void setNotchSmartOrdering(bool on, const std::vector<NotchEditingTab>& displayed);
    void reorderNotchMembers(const std::string& tab, const std::vector<std::string>& visibleOrder,
                             const std::vector<NotchEditingTab>& displayed);
    void moveNotchTab(const std::string& tab, int offset, const std::vector<NotchEditingTab>& displayed);
    void toggleNotchHidden(const std::string& moduleID, const std::vector<NotchEditingTab>& displayed);

private:
    void changed(const KestovarSettings& previous);
    void persist();
    void applyLaunchAtLogin(bool enabled);
    void setNotch(NotchPreferences notch);

    UserDefaults& m_defaults;
    LoginItem& m_loginItem;
    KestovarSettings m_settings;
    SubscriptionID m_nextID = 1;
    // Held by shared pointer so a handler may unsubscribe while being called.
    std::vector<std::pair<SubscriptionID, std::shared_ptr<WillChange>>> m_willChange;
    std::vector<std::pair<SubscriptionID, std::shared_ptr<Subscriber>>> m_subscribers;
};
