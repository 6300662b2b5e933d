#pragma once

#include <unicode/uversion.h>

#include <string>

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

// Numbers as the interface shows them, in a given locale (usually
// `Localization::locale()`), following the locale's CLDR forms.
namespace NumberText {

// `fraction` as a whole percent with the locale's sign, digits and spacing,
// rounded to the nearest, halves to even: 0.42 reads "42%" in English and
// "42 %" (with a no-break space) in Spanish. Not clamped: 1.12 reads "112%".
std::string percent(double fraction, const icu::Locale& locale);

} // namespace NumberText
