#pragma once

#include "Settings/NotchEditingTab.h"

#include "KestovarCore/NotchPreferences.h"

#include <string>
#include <vector>

// The notch editors' gestures as new preference records. The user reorders
// only what is visible; every stored entry that is not visible now keeps its
// place after the visible entry it followed, so it comes back where it was.
// Fields an operation does not name are copied unchanged.
namespace NotchEditing {

// The visible entries in their new order, each followed by the stored entries
// that followed it in `stored`; stored entries before any visible one lead.
std::vector<std::string> merging(const std::vector<std::string>& visibleOrder,
                                 const std::vector<std::string>& stored);
// `stored` followed by the displayed entries it lacks, in displayed order.
std::vector<std::string> appendingUnsaved(const std::vector<std::string>& displayed,
                                          const std::vector<std::string>& stored);

// The tab's member order with the visible members in `visibleOrder`.
NotchPreferences reordered(const NotchPreferences& preferences, const std::string& tab,
                           const std::vector<std::string>& visibleOrder);
// Makes `id` its tab's leader; unchanged when `id` is not visible.
NotchPreferences featuring(const NotchPreferences& preferences, const std::string& id, const std::string& tab,
                           const std::vector<std::string>& visibleOrder);
// Swaps the tab with the one `offset` places away in `visibleOrder` (tab
// keys); unchanged when the key is absent or the place lies outside.
NotchPreferences movingTab(const NotchPreferences& preferences, const std::string& key, int offset,
                           const std::vector<std::string>& visibleOrder);
// Completes the stored orders with every displayed tab and member they lack,
// never reordering what is stored.
NotchPreferences pinningOrder(const NotchPreferences& preferences,
                              const std::vector<NotchEditingTab>& displayed);
NotchPreferences togglingHidden(const NotchPreferences& preferences, const std::string& id);

} // namespace NotchEditing
