#pragma once

#include "KestovarCore/Preferences/UserDefaults.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>

// Carries the preferences of the program's former name into its own domain,
// once per user account. Values are copied as stored, whatever their type,
// and never decoded; a key the own domain already holds is never overwritten.
namespace PreferencesMigration {

inline constexpr std::string_view kMarkerKey = "kestovar.migrated-from-tolvane";
inline constexpr std::string_view kFormerSuite = "TolvaneApp";
inline constexpr std::array<std::string_view, 5> kCopiedKeys{
    "tolvane.settings.v1",          "tolvane.hooks.declined",       "tolvane.shows-diagnostics.v1",
    "tolvane.surface-positions.v1", "tolvane.surface-positions.v2",
};

// Opens a named suite; null when it cannot be opened.
using SuiteOpener = std::function<std::unique_ptr<UserDefaults>(std::string_view suite)>;

// Run before anything reads the copied keys (the settings store above all),
// so that the copied document is the one loaded. When the former suite cannot
// be opened the marker stays unset and the next launch tries again.
void run(UserDefaults& standard, const SuiteOpener& openSuite);

} // namespace PreferencesMigration
