/*
 * Checks that the site links share one https base and that update presentation maps focus to a
 * window or a menu mark.
 */
#include "KestovarCore/Site.h"
#include "KestovarCore/UpdatePresentation.h"

#include <gtest/gtest.h>

TEST(SiteTests, LinksAreHttpsAddressesOfOneSite) {
    EXPECT_TRUE(Site::home().starts_with("https://"));
    EXPECT_TRUE(Site::download().starts_with(Site::home()));
    EXPECT_NE(Site::download(), Site::home());
    // The same address on each call shows home() returns a reference to one stored string.
    EXPECT_EQ(&Site::home(), &Site::home()); // built once
}

TEST(UpdatePresentationTests, ImmediateFocusShowsTheWindow) {
    // decideUpdatePresentation is constexpr, so this mapping is checked at compile time; rawValue
    // gives the enumerator's name.
    static_assert(decideUpdatePresentation(true) == UpdatePresentation::showWindow);
    static_assert(decideUpdatePresentation(false) == UpdatePresentation::markMenu);
    EXPECT_EQ(rawValue(UpdatePresentation::markMenu), "markMenu");
}
