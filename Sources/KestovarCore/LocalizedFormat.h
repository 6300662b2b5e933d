#pragma once

#include "KestovarCore/FormatArgument.h"

#include <unicode/uversion.h>

#include <span>
#include <string>
#include <string_view>

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

// printf-style formatting of translated texts: %@ (text), %d %i %u %x %X %o
// with the length modifiers h, hh, l, ll, q, z, t, j, %f %e %g with a
// precision, %%, and positional forms such as %1$@ or %2$lld. Decimal
// separators follow the locale; integers are written without grouping.
//
// Translations are outside input to this function, so a directive that does
// not fit its argument never misbehaves: a missing argument writes nothing, a
// number for %@ is written as a number and a text for %d as the text. An
// unknown directive is copied as it stands.
namespace LocalizedFormat {

std::string format(std::string_view format, std::span<const FormatArgument> arguments,
                   const icu::Locale& locale);

} // namespace LocalizedFormat
