/*
 * Builds the settings services in dependency order: the defaults first, then the migration into
 * them, then the login item, and last the store, which holds references to the defaults and the
 * login item.
 */
#include "Settings/SettingsLaunch.h"

#include "KestovarCore/Preferences/FileUserDefaults.h"
#include "KestovarCore/Preferences/PreferencesMigration.h"
#include "KestovarCore/Preferences/XdgAutostartLoginItem.h"
#include "KestovarCore/XdgPaths.h"

namespace SettingsLaunch {

SettingsServices open(const XdgPaths& paths, const std::filesystem::path& executable) {
    const std::filesystem::path folder = FileUserDefaults::folder(paths);
    SettingsServices services;
    services.defaults = FileUserDefaults::openSettingAside(folder, FileUserDefaults::kStandardDomain);
    PreferencesMigration::run(*services.defaults,
                              [&folder](std::string_view suite) -> std::unique_ptr<UserDefaults> {
                                  // A former domain that cannot be read is left for the next launch.
                                  auto opened = FileUserDefaults::open(folder, suite);
                                  return opened ? std::move(opened).value() : nullptr;
                              });
    services.loginItem =
        std::make_unique<XdgAutostartLoginItem>(XdgAutostartLoginItem::defaultFile(paths), executable);
    // The store keeps references to the other two members. The unique pointers keep those objects
    // in place when the struct is returned, and members are destroyed in reverse declaration
    // order, so the store goes first.
    services.store = std::make_unique<SettingsStore>(*services.defaults, *services.loginItem);
    return services;
}

} // namespace SettingsLaunch
