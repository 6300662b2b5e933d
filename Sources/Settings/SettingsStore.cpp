/*
 * Holds the live document and routes every edit through setSettings. Each setter copies the
 * current settings, changes one part and assigns the copy. The assignment notifies handlers and
 * subscribers and swaps the copy in; only if it differs does it save it and update the login item.
 * The notch edits pass through NotchEditing, which first pins the displayed order into the stored
 * one and then applies the gesture.
 */
#include "Settings/SettingsStore.h"

#include "Settings/NotchEditing.h"

#include "KestovarCore/Diagnostics/DiagnosticLog.h"
#include "KestovarCore/JsonAccess.h"
#include "KestovarCore/Preferences/LoginItem.h"
#include "KestovarCore/Preferences/UserDefaults.h"

#include <algorithm>
#include <set>

namespace {

// Falls back to the default document at each of three failures: no data under the key, data that
// does not parse as JSON, and JSON that fromJson rejects.
KestovarSettings load(const UserDefaults& defaults) {
    const auto data = defaults.data(SettingsStore::kStorageKey);
    if (!data) {
        return {};
    }
    const auto json = JsonAccess::parse(*data);
    if (!json) {
        return {};
    }
    return KestovarSettings::fromJson(*json).value_or(KestovarSettings{});
}

// Tab keys in displayed order: the visible order that movingTab swaps within.
std::vector<std::string> keysOf(const std::vector<NotchEditingTab>& tabs) {
    std::vector<std::string> keys;
    for (const auto& tab : tabs) {
        keys.push_back(tab.key);
    }
    return keys;
}

} // namespace

SettingsStore::SettingsStore(UserDefaults& defaults, LoginItem& loginItem)
    : m_defaults(defaults), m_loginItem(loginItem), m_settings(load(defaults)) {}

void SettingsStore::setSettings(KestovarSettings settings) {
    // Iterates over copies of both lists, so a handler that subscribes or unsubscribes does not
    // disturb the loop. A handler removed during the loop still runs this round, and one added now
    // does not. Both kinds run before the swap, so settings() still returns the previous document
    // inside them.
    for (const auto& [id, handler] : std::vector(m_willChange)) {
        (*handler)();
    }
    for (const auto& [id, subscriber] : std::vector(m_subscribers)) {
        (*subscriber)(settings);
    }
    KestovarSettings previous = std::exchange(m_settings, std::move(settings));
    changed(previous);
}

SettingsStore::SubscriptionID SettingsStore::onWillChange(WillChange handler) {
    m_willChange.emplace_back(m_nextID, std::make_shared<WillChange>(std::move(handler)));
    // Both kinds draw ids from one counter starting at 1, so an id is unique across the two lists
    // and unsubscribe can erase from both.
    return m_nextID++;
}

SettingsStore::SubscriptionID SettingsStore::subscribe(Subscriber subscriber) {
    m_subscribers.emplace_back(m_nextID, std::make_shared<Subscriber>(std::move(subscriber)));
    return m_nextID++;
}

void SettingsStore::unsubscribe(SubscriptionID id) {
    std::erase_if(m_willChange, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(m_subscribers, [id](const auto& entry) { return entry.first == id; });
}

void SettingsStore::changed(const KestovarSettings& previous) {
    if (m_settings == previous) {
        return;
    }
    persist();
    if (m_settings.launchesAtLogin != previous.launchesAtLogin) {
        applyLaunchAtLogin(m_settings.launchesAtLogin);
    }
}

void SettingsStore::persist() {
    // The document is stored as serialized JSON data under the storage key. The result of
    // synchronize is discarded.
    m_defaults.set(kStorageKey, UserDefaultsValue::data(JsonAccess::serialize(m_settings.toJson())));
    (void)m_defaults.synchronize();
}

void SettingsStore::applyLaunchAtLogin(bool enabled) {
    // The switch keeps the user's choice; nothing retries until it changes again.
    if (auto applied = m_loginItem.apply(enabled); !applied) {
        DiagnosticLog::error(DiagnosticCategory::settings, "loginItem.failed",
                             {{"enable", DiagnosticValue::boolean(enabled)},
                              {"error", DiagnosticValue::errorKind(applied.error())}});
    }
}

ModuleConfigurations SettingsStore::moduleConfigurations() const {
    ModuleConfigurations configurations;
    for (const auto& [moduleID, widget] : m_settings.widgets) {
        configurations.emplace(moduleID, ModuleConfiguration{{widget.options.begin(), widget.options.end()}});
    }
    return configurations;
}

void SettingsStore::rememberDisplays(const std::vector<DisplaySnapshot>& displays) {
    // Works on a copy and assigns once at the end, however many displays changed. A display
    // already known under the same name is skipped, and a new display starts from default
    // settings.
    auto entries = m_settings.displays;
    bool changedNames = false;
    for (const auto& display : displays) {
        auto found = entries.find(display.id);
        if (found != entries.end() && found->second.lastKnownName == display.name) {
            continue;
        }
        DisplaySettings entry = found != entries.end() ? found->second : DisplaySettings{};
        entry.lastKnownName = display.name;
        entries.insert_or_assign(display.id, std::move(entry));
        changedNames = true;
    }
    if (changedNames) {
        KestovarSettings next = m_settings;
        next.displays = std::move(entries);
        setSettings(std::move(next));
    }
}

void SettingsStore::setVisibility(DisplaySettings::Visibility visibility, const std::string& displayID) {
    KestovarSettings next = m_settings;
    DisplaySettings entry = next.displaySettings(displayID);
    entry.visibility = visibility;
    next.displays.insert_or_assign(displayID, std::move(entry));
    setSettings(std::move(next));
}

void SettingsStore::setWidgetEnabled(const std::string& moduleID, bool enabled,
                                     const std::string& displayID) {
    KestovarSettings next = m_settings;
    DisplaySettings entry = next.displaySettings(displayID);
    // Going through a set drops duplicates and sorts the ids, so the stored list comes back sorted
    // and unique: [b, a, b] with c disabled becomes [a, b, c]. The document is assigned even when
    // nothing changed.
    std::set<std::string> disabled(entry.disabledWidgetIDs.begin(), entry.disabledWidgetIDs.end());
    if (enabled) {
        disabled.erase(moduleID);
    } else {
        disabled.insert(moduleID);
    }
    entry.disabledWidgetIDs.assign(disabled.begin(), disabled.end());
    next.displays.insert_or_assign(displayID, std::move(entry));
    setSettings(std::move(next));
}

void SettingsStore::setWidgetEnabled(const std::string& moduleID, bool enabled) {
    KestovarSettings next = m_settings;
    WidgetSettings entry = next.widgetSettings(moduleID);
    entry.isEnabled = enabled;
    next.widgets.insert_or_assign(moduleID, std::move(entry));
    setSettings(std::move(next));
}

void SettingsStore::setWidgetOption(const std::string& moduleID, const std::string& key,
                                    const std::string& value) {
    KestovarSettings next = m_settings;
    WidgetSettings entry = next.widgetSettings(moduleID);
    entry.options.insert_or_assign(key, value);
    next.widgets.insert_or_assign(moduleID, std::move(entry));
    setSettings(std::move(next));
}

void SettingsStore::setNotch(NotchPreferences notch) {
    // Every notch setter below routes through here, so each edit makes one assignment.
    KestovarSettings next = m_settings;
    next.notch = std::move(notch);
    setSettings(std::move(next));
}

void SettingsStore::setNotchShowsSystemStrip(bool shows) {
    NotchPreferences notch = m_settings.notch;
    notch.showsSystemStrip = shows;
    setNotch(std::move(notch));
}

void SettingsStore::setNotchRestingTabs(NotchPreferences::RestingTabs tabs) {
    NotchPreferences notch = m_settings.notch;
    notch.restingTabs = tabs;
    setNotch(std::move(notch));
}

void SettingsStore::setNotchRestingStyle(NotchPreferences::RestingStyle style) {
    NotchPreferences notch = m_settings.notch;
    notch.restingStyle = style;
    setNotch(std::move(notch));
}

void SettingsStore::setNotchOpensOn(NotchPreferences::NotchOpening opening) {
    NotchPreferences notch = m_settings.notch;
    notch.opensOn = opening;
    setNotch(std::move(notch));
}

void SettingsStore::setNotchSmartOrdering(bool on, const std::vector<NotchEditingTab>& displayed) {
    // Turning smart ordering off keeps the order the user sees now.
    NotchPreferences notch = on ? m_settings.notch : NotchEditing::pinningOrder(m_settings.notch, displayed);
    notch.smartOrdering = on;
    setNotch(std::move(notch));
}

void SettingsStore::reorderNotchMembers(const std::string& tab, const std::vector<std::string>& visibleOrder,
                                        const std::vector<NotchEditingTab>& displayed) {
    // Pinning first gives every displayed member a stored place, so the merge can keep members
    // missing from `visibleOrder` behind their visible predecessor.
    setNotch(
        NotchEditing::reordered(NotchEditing::pinningOrder(m_settings.notch, displayed), tab, visibleOrder));
}

void SettingsStore::moveNotchTab(const std::string& tab, int offset,
                                 const std::vector<NotchEditingTab>& displayed) {
    setNotch(NotchEditing::movingTab(NotchEditing::pinningOrder(m_settings.notch, displayed), tab, offset,
                                     keysOf(displayed)));
}

void SettingsStore::toggleNotchHidden(const std::string& moduleID,
                                      const std::vector<NotchEditingTab>& displayed) {
    // The displayed order is pinned before the hidden set changes, so the stored order records
    // what the user saw.
    setNotch(NotchEditing::togglingHidden(NotchEditing::pinningOrder(m_settings.notch, displayed), moduleID));
}
