/*
 * Checks what KestovarModule and its configuration types supply on their own. A module that
 * implements only the four required members gets empty settings, no group and a perform that
 * completes at once. ModuleConfiguration lookups and ModuleSetting comparison follow the rules
 * tested below.
 */
#include "ModuleKit/KestovarModule.h"

#include <gtest/gtest.h>

namespace {

// Provides only what the contract requires.
class MinimalModule final : public KestovarModule {
public:
    std::string id() const override { return "kestovar.minimal"; }
    std::string displayName() const override { return "Minimal"; }
    std::string summary() const override { return "Shows nothing."; }
    std::optional<ModuleSnapshot> handle(HostEvent, const ModuleContext&) override { return std::nullopt; }
};

} // namespace

TEST(ModuleContractTests, OptionalRequirementsHaveTheirDefaults) {
    MinimalModule module;
    EXPECT_TRUE(module.settings().empty());
    EXPECT_EQ(module.group(), ModuleGroup::none);
    int completions = 0;
    // The completion must run exactly once, even though this module does nothing with the command.
    module.perform({.id = "stop:1", .moduleID = "kestovar.minimal", .title = "Stop"}, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
}

TEST(ModuleContractTests, ConfigurationValueFallsBackOnlyWhenNothingIsStored) {
    ModuleSetting setting{.id = "display",
                          .title = "Show",
                          .options = {{"percent", "Percent"}, {"bars", "Bars"}},
                          .defaultOptionID = "percent"};
    ModuleConfiguration empty;
    EXPECT_EQ(empty.value(setting.id, "bars"), "bars") << "the caller's default, not defaultOptionID";

    ModuleConfiguration stale{{{"display", "rings"}}};
    EXPECT_EQ(stale.value("display", "percent"), "rings")
        << "stored values are not checked against the options";
    EXPECT_EQ(stale, (ModuleConfiguration{{{"display", "rings"}}}));
    EXPECT_NE(stale, empty);
}

TEST(ModuleContractTests, SettingsCompareFieldByField) {
    ModuleSetting a{.id = "s", .title = "T", .options = {{"x", "X"}}, .defaultOptionID = "x"};
    ModuleSetting b = a;
    EXPECT_EQ(a, b);
    // Equality covers the optional explanation and each option's title, not only the ids.
    b.explanation = "More";
    EXPECT_NE(a, b);
    b = a;
    b.options[0].title = "Y";
    EXPECT_NE(a, b);
}
