/*
 * Formats a fraction as a localized whole percent with ICU's number formatter; any ICU error gives
 * an empty string rather than partial text.
 */
#include "KestovarCore/NumberText.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

namespace NumberText {

std::string percent(double fraction, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    // The power-of-ten scale turns 0.375 into 37.5 before rounding, and half-even then gives 38,
    // while 0.125 becomes 12.5 and gives 12.
    icu::UnicodeString text = icu::number::NumberFormatter::withLocale(locale)
                                  .unit(icu::MeasureUnit::getPercent())
                                  .scale(icu::number::Scale::powerOfTen(2))
                                  .precision(icu::number::Precision::integer())
                                  .roundingMode(UNUM_ROUND_HALFEVEN)
                                  .formatDouble(fraction, status)
                                  .toString(status);
    std::string out;
    if (U_SUCCESS(status)) {
        text.toUTF8String(out);
    }
    return out;
}

} // namespace NumberText
