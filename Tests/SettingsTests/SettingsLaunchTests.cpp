/*
 * Checks SettingsLaunch::open, which builds the settings services from XDG paths and the
 * executable path. On first launch it imports the former application's stored document into the
 * store and sets a migrated flag in defaults. The launch-at-login setting writes or removes an
 * autostart desktop entry under the config directory. Each test gets a fresh temporary home that
 * is removed afterwards.
 */
#include "Settings/SettingsLaunch.h"

#include "KestovarCore/XdgPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <stdlib.h>

namespace {

class SettingsLaunchTests : public testing::Test {
protected:
    SettingsLaunchTests() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestovar-launch-XXXXXX").string();
        // mkdtemp fills in the XXXXXX suffix in the writable buffer and creates a unique
        // directory.
        m_home = ::mkdtemp(pattern.data());
    }
    ~SettingsLaunchTests() override { std::filesystem::remove_all(m_home); }

    XdgPaths paths() const {
        // Only HOME resolves; every other variable reads as unset, so the config directory derives
        // from the home as home/.config.
        return XdgPaths([home = m_home.string()](const std::string& name) -> std::optional<std::string> {
            return name == "HOME" ? std::optional(home) : std::nullopt;
        });
    }
    std::filesystem::path config() const { return m_home / ".config"; }
    // The parent directories are created first because ofstream does not create them.
    void put(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Reads the whole file; a missing file gives an empty string.
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path m_home;
};

} // namespace

TEST_F(SettingsLaunchTests, FirstLaunchLoadsTheFormerDocument) {
    // {"bubbleSize":"small"} as data in the former application's domain.
    put(config() / "kestovar" / "TolvaneApp.json",
        R"({"tolvane.settings.v1":{"type":"data","value":"eyJidWJibGVTaXplIjoic21hbGwifQ=="}})");
    auto services = SettingsLaunch::open(paths(), "/usr/bin/kestovar");
    EXPECT_EQ(services.store->settings().bubbleSize, KestovarSettings::BubbleSize::small);
    EXPECT_EQ(services.defaults->boolean("kestovar.migrated-from-tolvane"), true);

    services.store->setWidgetEnabled("cpu", false);
    // The second open sees both the imported size and the change made through the first store.
    auto next = SettingsLaunch::open(paths(), "/usr/bin/kestovar");
    EXPECT_EQ(next.store->settings().bubbleSize, KestovarSettings::BubbleSize::small);
    EXPECT_FALSE(next.store->settings().widgetSettings("cpu").isEnabled);
}

TEST_F(SettingsLaunchTests, LoginSwitchWritesTheAutostartEntry) {
    auto services = SettingsLaunch::open(paths(), "/usr/bin/kestovar");
    auto settings = services.store->settings();
    settings.launchesAtLogin = true;
    services.store->setSettings(settings);
    const auto entry = config() / "autostart" / "kestovar.desktop";
    // The Exec line quotes the executable path.
    EXPECT_NE(read(entry).find("Exec=\"/usr/bin/kestovar\"\n"), std::string::npos);
    settings.launchesAtLogin = false;
    services.store->setSettings(settings);
    // Switching the setting off deletes the entry file instead of leaving it in place.
    EXPECT_FALSE(std::filesystem::exists(entry));
}
