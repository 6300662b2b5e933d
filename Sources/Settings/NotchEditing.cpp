/*
 * Turns each notch editor gesture into a modified copy of the preferences. merging folds a
 * reordered visible list back into a stored order, keeping each entry that is not visible behind
 * the visible entry it followed. reordered, featuring and movingTab build the new visible order
 * and merge it into memberOrder or tabOrder. pinningOrder first completes the stored orders with
 * what the editor displays.
 */
#include "Settings/NotchEditing.h"

#include <algorithm>
#include <map>
#include <set>

namespace NotchEditing {

std::vector<std::string> merging(const std::vector<std::string>& visibleOrder,
                                 const std::vector<std::string>& stored) {
    const std::set<std::string> visible(visibleOrder.begin(), visibleOrder.end());
    std::vector<std::string> front;
    std::map<std::string, std::vector<std::string>> attached;
    // Points into `stored`, which outlives the loop. Example: visible [B, A] and stored [x, A, y,
    // B, z] give front [x], A→[y] and B→[z], so the result is [x, B, z, A, y].
    const std::string* lastVisible = nullptr;
    for (const auto& entry : stored) {
        if (visible.contains(entry)) {
            lastVisible = &entry;
        } else if (lastVisible) {
            attached[*lastVisible].push_back(entry);
        } else {
            front.push_back(entry);
        }
    }
    std::vector<std::string> result = std::move(front);
    for (const auto& entry : visibleOrder) {
        result.push_back(entry);
        if (auto followers = attached.find(entry); followers != attached.end()) {
            result.insert(result.end(), followers->second.begin(), followers->second.end());
            // A visible entry named twice carries its followers only once.
            attached.erase(followers);
        }
    }
    return result;
}

std::vector<std::string> appendingUnsaved(const std::vector<std::string>& displayed,
                                          const std::vector<std::string>& stored) {
    // A displayed entry named twice is added once, since each find also searches what was already
    // appended: stored [a, b] with displayed [c, a, c] gives [a, b, c].
    std::vector<std::string> result = stored;
    for (const auto& entry : displayed) {
        if (std::find(result.begin(), result.end(), entry) == result.end()) {
            result.push_back(entry);
        }
    }
    return result;
}

NotchPreferences reordered(const NotchPreferences& preferences, const std::string& tab,
                           const std::vector<std::string>& visibleOrder) {
    NotchPreferences result = preferences;
    const auto stored = preferences.memberOrder.find(tab);
    // A tab with no stored order merges against an empty list, so its entry becomes exactly
    // `visibleOrder`; the tab's key is written in every case.
    result.memberOrder[tab] = merging(
        visibleOrder, stored == preferences.memberOrder.end() ? std::vector<std::string>{} : stored->second);
    return result;
}

NotchPreferences featuring(const NotchPreferences& preferences, const std::string& id, const std::string& tab,
                           const std::vector<std::string>& visibleOrder) {
    auto found = std::find(visibleOrder.begin(), visibleOrder.end(), id);
    if (found == visibleOrder.end()) {
        return preferences;
    }
    std::vector<std::string> order = visibleOrder;
    // Moves only the found element to the front, and the rest keep their order: [a, b, c, d] with
    // id c becomes [c, a, b, d].
    std::rotate(order.begin(), order.begin() + (found - visibleOrder.begin()),
                order.begin() + (found - visibleOrder.begin()) + 1);
    return reordered(preferences, tab, order);
}

NotchPreferences movingTab(const NotchPreferences& preferences, const std::string& key, int offset,
                           const std::vector<std::string>& visibleOrder) {
    auto found = std::find(visibleOrder.begin(), visibleOrder.end(), key);
    if (found == visibleOrder.end()) {
        return preferences;
    }
    const auto i = found - visibleOrder.begin();
    const auto j = i + offset;
    // A negative offset moves the tab earlier: [a, b, c] with key c and offset -1 becomes [a, c,
    // b]. Key b with offset 2 lands outside the list and changes nothing.
    if (j < 0 || j >= static_cast<std::ptrdiff_t>(visibleOrder.size())) {
        return preferences;
    }
    std::vector<std::string> order = visibleOrder;
    std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    NotchPreferences result = preferences;
    result.tabOrder = merging(order, preferences.tabOrder);
    return result;
}

NotchPreferences pinningOrder(const NotchPreferences& preferences,
                              const std::vector<NotchEditingTab>& displayed) {
    NotchPreferences result = preferences;
    std::vector<std::string> keys;
    for (const auto& tab : displayed) {
        keys.push_back(tab.key);
    }
    result.tabOrder = appendingUnsaved(keys, preferences.tabOrder);
    for (const auto& tab : displayed) {
        const auto stored = result.memberOrder.find(tab.key);
        const std::vector<std::string> current =
            stored == result.memberOrder.end() ? std::vector<std::string>{} : stored->second;
        auto completed = appendingUnsaved(tab.ids, current);
        // Writes only tabs that gained members, so a tab with nothing displayed gets no empty
        // entry.
        if (completed.size() != current.size()) {
            result.memberOrder[tab.key] = std::move(completed);
        }
    }
    return result;
}

NotchPreferences togglingHidden(const NotchPreferences& preferences, const std::string& id) {
    NotchPreferences result = preferences;
    // Inserts only when erase removed nothing, so each call flips the id's hidden state.
    if (!result.hiddenInNotch.erase(id)) {
        result.hiddenInNotch.insert(id);
    }
    return result;
}

} // namespace NotchEditing
