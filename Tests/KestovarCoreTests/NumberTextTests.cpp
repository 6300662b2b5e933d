/*
 * NumberText::percent multiplies the fraction by 100 and writes it as a whole-number percent. The
 * sign, its spacing and the digit grouping follow the given ICU locale.
 */
#include "KestovarCore/NumberText.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

TEST(NumberTextTests, PercentFollowsTheLocalesSignAndSpacing) {
    struct Case {
        const char* locale;
        double fraction;
        const char* text;
    };
    // Spanish and German write a no-break space before the sign.
    for (Case c : {Case{"en", 0.5, "50%"}, Case{"en", 0.42, "42%"}, Case{"en", 1, "100%"},
                   Case{"en", 0, "0%"}, Case{"en", 0.004, "0%"}, Case{"en", 0.996, "100%"},
                   Case{"en", 1.12, "112%"}, Case{"en", 123.45, "12,345%"}, Case{"es", 0.5, "50\u00a0%"},
                   Case{"pt", 0.5, "50%"}, Case{"pt_BR", 0.42, "42%"}, Case{"de_DE", 0.5, "50\u00a0%"}}) {
        EXPECT_EQ(NumberText::percent(c.fraction, icu::Locale(c.locale)), c.text)
            << c.locale << " " << c.fraction;
    }
}

TEST(NumberTextTests, HalvesRoundToEven) {
    // 12.5 rounds to 12 and 37.5 rounds to 38, both to the even neighbour.
    EXPECT_EQ(NumberText::percent(0.125, icu::Locale("en")), "12%");
    EXPECT_EQ(NumberText::percent(0.375, icu::Locale("en")), "38%");
}
