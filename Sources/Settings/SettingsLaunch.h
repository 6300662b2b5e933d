#pragma once

#include "Settings/SettingsStore.h"

#include "KestovarCore/Preferences/LoginItem.h"
#include "KestovarCore/Preferences/UserDefaults.h"

#include <filesystem>
#include <memory>

class XdgPaths;

// The settings of one run, made in launch order and owned together.
struct SettingsServices {
    std::unique_ptr<UserDefaults> defaults; // the program's own domain
    std::unique_ptr<LoginItem> loginItem;
    std::unique_ptr<SettingsStore> store;
};

namespace SettingsLaunch {

// Opens the program's own user defaults under $XDG_CONFIG_HOME/kestovar,
// runs the one-time migration from the former application's domain, and only
// then creates the store, so the store loads the migrated document and its
// first save cannot write the defaults over it. `executable` is what the
// login item starts.
SettingsServices open(const XdgPaths& paths, const std::filesystem::path& executable);

} // namespace SettingsLaunch
