/*
 * Clamps a gauge's fraction into 0…1 as the gauge is built, and gives its reading: the display
 * text when there is one, otherwise a percentage for a locale.
 */
#include "ModuleKit/GaugeMetric.h"

#include "KestovarCore/Localization.h"
#include "KestovarCore/NumberText.h"

#include <unicode/locid.h>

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

std::string GaugeMetric::readout() const {
    if (display) {
        return *display;
    }
    // Uses the interface locale; the overload below takes a locale from the caller.
    return NumberText::percent(fraction, Localization::locale());
}

std::string GaugeMetric::readout(const icu::Locale& locale) const {
    if (display) {
        return *display;
    }
    return NumberText::percent(fraction, locale);
}
