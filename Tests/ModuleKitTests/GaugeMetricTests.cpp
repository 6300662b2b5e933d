/*
 * Tests GaugeMetric, whose constructor clamps the fraction into 0 to 1. Its readout() formats the
 * clamped value as a percentage in the current interface language, unless display text replaces
 * the percentage. The fixture restores the Localization language and environment after each test.
 * DetailMetric equality is also checked, including the gauge it carries.
 */
#include "ModuleKit/DetailMetric.h"
#include "ModuleKit/GaugeMetric.h"

#include "KestovarCore/Localization.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace {

GaugeMetric gaugeAt(double fraction) {
    return GaugeMetric({.id = "load", .label = "Load", .fraction = fraction});
}

class GaugeMetricReadoutTests : public testing::Test {
protected:
    // Clears the forced language and the environment lookup, so neither carries over into later
    // tests.
    void TearDown() override {
        Localization::use(std::nullopt);
        Localization::setEnvironment({});
    }
    // Replaces the environment lookup with the given map, where any other name reads as unset.
    void play(std::map<std::string, std::string> variables) {
        Localization::setEnvironment([variables = std::move(variables)](const std::string& name) {
            auto it = variables.find(name);
            return it != variables.end() ? std::optional<std::string>(it->second) : std::nullopt;
        });
    }
};

} // namespace

TEST(GaugeMetricTests, ConstructorClampsTheFraction) {
    struct Case {
        double given;
        double stored;
    };
    // Values below 0 and negative infinity store 0, values above 1 and positive infinity store 1,
    // and NaN stores 0.
    for (Case c :
         {Case{-0.3, 0}, Case{0, 0}, Case{0.5, 0.5}, Case{1, 1}, Case{1.7, 1},
          Case{std::numeric_limits<double>::infinity(), 1}, Case{-std::numeric_limits<double>::infinity(), 0},
          Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        EXPECT_EQ(gaugeAt(c.given).fraction, c.stored) << c.given;
    }
    // EXPECT_EQ treats -0.0 as equal to 0, so the sign bit is checked separately.
    EXPECT_FALSE(std::signbit(gaugeAt(-0.0).fraction)) << "negative zero is stored as 0";
}

TEST_F(GaugeMetricReadoutTests, PercentFollowsTheInterfaceLanguage) {
    play({{"LANG", "en_US.UTF-8"}});
    Localization::use(AppLanguage::english);
    EXPECT_EQ(gaugeAt(0.5).readout(), "50%");
    EXPECT_EQ(gaugeAt(0.42).readout(), "42%");
    Localization::use(AppLanguage::spanish);
    // Spanish puts a no-break space before the percent sign.
    EXPECT_EQ(gaugeAt(0.5).readout(), "50\u00a0%");
    Localization::use(AppLanguage::portuguese);
    EXPECT_EQ(gaugeAt(0.5).readout(), "50%");
    // 1.7 is clamped to 1 in the constructor, so the readout is 100%.
    EXPECT_EQ(gaugeAt(1.7).readout(), "100%") << "the clamped fraction is read";
}

TEST_F(GaugeMetricReadoutTests, DisplayTextReplacesThePercentageInEveryLanguage) {
    GaugeMetric gauge({.id = "mem", .label = "Memory", .fraction = 0.5, .display = "8 of 16 GB"});
    for (AppLanguage language : allCases<AppLanguage>()) {
        Localization::use(language);
        EXPECT_EQ(gauge.readout(), "8 of 16 GB");
    }
    // An explicit locale does not bring the percentage back either.
    EXPECT_EQ(gauge.readout(icu::Locale("es")), "8 of 16 GB");
}

TEST(GaugeMetricTests, EqualityCoversEveryField) {
    GaugeMetric a({.id = "g", .label = "L", .fraction = 0.3, .caption = "one"});
    GaugeMetric b({.id = "g", .label = "L", .fraction = 0.3, .caption = "two"});
    EXPECT_NE(a, b);

    GaugeMetric warning({.id = "g", .label = "L", .fraction = 0.3, .tone = GaugeMetric::Tone::warning});
    GaugeMetric critical({.id = "g", .label = "L", .fraction = 0.3, .tone = GaugeMetric::Tone::critical});
    DetailMetric first{"m", "Load", "30%", std::nullopt, warning};
    DetailMetric second{"m", "Load", "30%", std::nullopt, critical};
    // Two metrics that differ only in their gauge's tone are unequal.
    EXPECT_NE(first, second);
    EXPECT_EQ(first, (DetailMetric{"m", "Load", "30%", std::nullopt, warning}));
}
