/*
 * Checks SoftwareUpdater's default state and its update-available mark, along with ProductLinks'
 * rule that only well-formed web addresses are accepted or opened. The mark test records each
 * hasUpdateAvailableChanged signal to show that repeated calls emit nothing new.
 */
#include "KestovarApp/ProductLinks.h"
#include "KestovarApp/SoftwareUpdater.h"

#include "KestovarCore/Site.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SoftwareUpdaterTests, ScheduledUpdatesShowOnlyInImmediateFocus) {
    SoftwareUpdater updater;
    // A fresh updater is disabled, and it shows a scheduled update only when the argument says the
    // app is in immediate focus.
    EXPECT_FALSE(updater.isEnabled());
    EXPECT_TRUE(updater.shouldShowScheduledUpdate(true));
    EXPECT_FALSE(updater.shouldShowScheduledUpdate(false));
}

TEST(SoftwareUpdaterTests, MenuMarkIsSetAndClearedOnce) {
    SoftwareUpdater updater;
    std::vector<bool> changes;
    QObject::connect(&updater, &SoftwareUpdater::hasUpdateAvailableChanged,
                     [&](bool available) { changes.push_back(available); });
    updater.willNotShowScheduledUpdate();
    updater.willNotShowScheduledUpdate();
    EXPECT_TRUE(updater.hasUpdateAvailable());
    updater.userGaveUpdateAttention();
    EXPECT_FALSE(updater.hasUpdateAvailable());
    updater.willNotShowScheduledUpdate();
    updater.updateSessionEnded();
    updater.updateSessionEnded();
    // Only the first willNotShowScheduledUpdate after a clear sets the mark, and attention or a
    // session end clears it; repeats emit nothing.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST(ProductLinksTests, OnlyWebAddressesAreOpened) {
    EXPECT_TRUE(ProductLinks::isWebAddress(Site::home()));
    EXPECT_TRUE(ProductLinks::isWebAddress(Site::download()));
    // Other schemes, an empty host, a missing scheme, an empty string and a space in the host are
    // all refused, and open returns false for each.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "https://", "kestovar.app", "",
                                "smb://host/share", "https://exa mple.com/"}) {
        EXPECT_FALSE(ProductLinks::isWebAddress(address)) << address;
        EXPECT_FALSE(ProductLinks::open(address)) << address;
    }
}
