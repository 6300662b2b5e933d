/*
 * Checks that XdgPaths derives its four base folders from an injected environment lookup and falls
 * back to folders under HOME.
 */
#include "KestovarCore/XdgPaths.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The lookup copies the map and reports any name absent from it as unset.
XdgPaths pathsWith(std::map<std::string, std::string> env) {
    return XdgPaths([env](const std::string& name) -> std::optional<std::string> {
        auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional(it->second);
    });
}

TEST(XdgPathsTests, DefaultsLiveUnderHome) {
    auto paths = pathsWith({{"HOME", "/home/ada"}});
    EXPECT_EQ(paths.configHome(), "/home/ada/.config");
    EXPECT_EQ(paths.stateHome(), "/home/ada/.local/state");
    EXPECT_EQ(paths.cacheHome(), "/home/ada/.cache");
    EXPECT_EQ(paths.dataHome(), "/home/ada/.local/share");
}

// A relative value and an empty one are both ignored, so those folders fall back to their defaults
// under HOME.
TEST(XdgPathsTests, AbsoluteVariablesWinAndRelativeOnesAreIgnored) {
    auto paths = pathsWith({{"HOME", "/home/ada"},
                            {"XDG_CONFIG_HOME", "/cfg"},
                            {"XDG_STATE_HOME", "relative/state"},
                            {"XDG_CACHE_HOME", ""}});
    EXPECT_EQ(paths.configHome(), "/cfg");
    EXPECT_EQ(paths.stateHome(), "/home/ada/.local/state");
    EXPECT_EQ(paths.cacheHome(), "/home/ada/.cache");
}

} // namespace
