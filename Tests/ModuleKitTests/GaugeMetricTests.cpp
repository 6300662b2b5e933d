#include "ModuleKit/DetailMetric.h"
#include "ModuleKit/GaugeMetric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

GaugeMetric gaugeAt(double fraction) {
    return GaugeMetric({.id = "load", .label = "Load", .fraction = fraction});
}

} // namespace

TEST(GaugeMetricTests, ConstructorClampsTheFraction) {
    struct Case {
        double given;
        double stored;
    };
    for (Case c :
         {Case{-0.3, 0}, Case{0, 0}, Case{0.5, 0.5}, Case{1, 1}, Case{1.7, 1},
          Case{std::numeric_limits<double>::infinity(), 1}, Case{-std::numeric_limits<double>::infinity(), 0},
          Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        EXPECT_EQ(gaugeAt(c.given).fraction, c.stored) << c.given;
    }
    EXPECT_FALSE(std::signbit(gaugeAt(-0.0).fraction)) << "negative zero is stored as 0";
}

TEST(GaugeMetricTests, DisplayTextReplacesThePercentage) {
    GaugeMetric gauge({.id = "mem", .label = "Memory", .fraction = 0.5, .display = "8 of 16 GB"});
    EXPECT_EQ(gauge.readout(icu::Locale("en")), "8 of 16 GB");
    EXPECT_EQ(gauge.readout(icu::Locale("pt")), "8 of 16 GB");
}

TEST(GaugeMetricTests, PercentReadoutFollowsTheLocale) {
    struct Case {
        const char* locale;
        double fraction;
        const char* readout;
    };
    // Spanish writes a no-break space before the sign.
    for (Case c :
         {Case{"en", 0.5, "50%"}, Case{"en", 0.42, "42%"}, Case{"en", 1, "100%"}, Case{"en", 0, "0%"},
          Case{"en", 0.004, "0%"}, Case{"en", 0.996, "100%"}, Case{"es", 0.5, "50\u00a0%"},
          Case{"pt", 0.5, "50%"}, Case{"pt_BR", 0.42, "42%"}, Case{"de_DE", 0.5, "50\u00a0%"}}) {
        EXPECT_EQ(gaugeAt(c.fraction).readout(icu::Locale(c.locale)), c.readout)
            << c.locale << " " << c.fraction;
    }
}

TEST(GaugeMetricTests, HalvesRoundToEven) {
    EXPECT_EQ(gaugeAt(0.125).readout(icu::Locale("en")), "12%");
    EXPECT_EQ(gaugeAt(0.375).readout(icu::Locale("en")), "38%");
}

TEST(GaugeMetricTests, EqualityCoversEveryField) {
    GaugeMetric a({.id = "g", .label = "L", .fraction = 0.3, .caption = "one"});
    GaugeMetric b({.id = "g", .label = "L", .fraction = 0.3, .caption = "two"});
    EXPECT_NE(a, b);

    GaugeMetric warning({.id = "g", .label = "L", .fraction = 0.3, .tone = GaugeMetric::Tone::warning});
    GaugeMetric critical({.id = "g", .label = "L", .fraction = 0.3, .tone = GaugeMetric::Tone::critical});
    DetailMetric first{"m", "Load", "30%", std::nullopt, warning};
    DetailMetric second{"m", "Load", "30%", std::nullopt, critical};
    EXPECT_NE(first, second);
    EXPECT_EQ(first, (DetailMetric{"m", "Load", "30%", std::nullopt, warning}));
}
