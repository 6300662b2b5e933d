#include "ModuleKit/GaugeMetric.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <cmath>

double clampedGaugeFraction(double fraction) {
    // NaN would otherwise reach the bar widths and the primary-gauge choice.
    if (std::isnan(fraction) || fraction <= 0) {
        return 0;
    }
    if (fraction > 1) {
        return 1;
    }
    return fraction;
}

GaugeMetric::GaugeMetric(GaugeMetricFields fields) : GaugeMetricFields(std::move(fields)) {
    fraction = clampedGaugeFraction(fraction);
}

std::string GaugeMetric::readout(const icu::Locale& locale) const {
    if (display) {
        return *display;
    }
    UErrorCode status = U_ZERO_ERROR;
    // Whole percent, halves to even, with the locale's sign, digits and spacing.
    icu::UnicodeString text = icu::number::NumberFormatter::withLocale(locale)
                                  .unit(icu::MeasureUnit::getPercent())
                                  .scale(icu::number::Scale::powerOfTen(2))
                                  .precision(icu::number::Precision::integer())
                                  .roundingMode(UNUM_ROUND_HALFEVEN)
                                  .formatDouble(fraction, status)
                                  .toString(status);
    std::string out;
    if (U_FAILURE(status)) {
        return out;
    }
    text.toUTF8String(out);
    return out;
}
