/*
 * Tests the login item that manages an XDG autostart desktop entry. The default path comes from
 * the XDG config home. apply(true) writes the entry with mode 0644, and apply(false) removes it.
 * An empty executable path, or one holding a newline, is refused.
 */
#include "KestovarCore/Preferences/XdgAutostartLoginItem.h"

#include "KestovarCore/XdgPaths.h"

#include "../TemporaryFolder.h"

#include <gtest/gtest.h>

TEST(XdgAutostartLoginItemTests, DefaultFileIsUnderTheConfigHome) {
    // Only HOME is set in the lookup, so the config home falls back to HOME/.config.
    const XdgPaths paths([](const std::string& name) -> std::optional<std::string> {
        return name == "HOME" ? std::optional<std::string>("/home/ada") : std::nullopt;
    });
    EXPECT_EQ(XdgAutostartLoginItem::defaultFile(paths), "/home/ada/.config/autostart/kestovar.desktop");
}

TEST(XdgAutostartLoginItemTests, RegisterWritesTheEntryAndUnregisterRemovesIt) {
    TemporaryFolder home;
    const auto file = home / ".config" / "autostart" / "kestovar.desktop";
    XdgAutostartLoginItem item(file, "/usr/bin/kestovar");
    ASSERT_TRUE(item.apply(true).ok());
    // apply(true) created the missing .config/autostart folders before writing.
    EXPECT_EQ(TemporaryFolder::read(file), "[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=Kestovar\n"
                                           "Exec=\"/usr/bin/kestovar\"\n"
                                           "Terminal=false\n"
                                           "X-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(TemporaryFolder::mode(file), 0644u);
    ASSERT_TRUE(item.apply(false).ok());
    EXPECT_FALSE(std::filesystem::exists(file));
    // Removing an entry that is already gone counts as success.
    EXPECT_TRUE(item.apply(false).ok()); // already gone
}

TEST(XdgAutostartLoginItemTests, ExecutablePathIsQuotedAndEscaped) {
    const auto entry = XdgAutostartLoginItem::desktopEntry("/opt/My Apps/$HOME\\\"x`%/kestovar");
    ASSERT_TRUE(entry);
    EXPECT_NE(entry->find("Exec=\"/opt/My Apps/\\\\$HOME\\\\\\\\\\\\\"x\\\\`%%/kestovar\"\n"),
              std::string::npos)
        << *entry;
    // A newline would end the Exec line early, so such a path yields no entry, and neither does an
    // empty one.
    EXPECT_EQ(XdgAutostartLoginItem::desktopEntry("/opt/a\nExec=/bin/evil"), std::nullopt);
    EXPECT_EQ(XdgAutostartLoginItem::desktopEntry(""), std::nullopt);
}

TEST(XdgAutostartLoginItemTests, FailuresAreReported) {
    TemporaryFolder home;
    // A plain file where the autostart folder should be makes both writing and removing fail.
    TemporaryFolder::put(home / "autostart", "not a folder", 0600);
    XdgAutostartLoginItem blocked(home / "autostart" / "kestovar.desktop", "/usr/bin/kestovar");
    EXPECT_FALSE(blocked.apply(true).ok());
    EXPECT_FALSE(blocked.apply(false).ok()); // ENOTDIR is not "already gone"

    XdgAutostartLoginItem newline(home / "kestovar.desktop", "/usr/bin/kesto\nvar");
    const auto refused = newline.apply(true);
    ASSERT_FALSE(refused.ok());
    // The path is refused with EINVAL before any file is created.
    EXPECT_EQ(refused.error().code, EINVAL);
    EXPECT_FALSE(std::filesystem::exists(home / "kestovar.desktop"));
}
