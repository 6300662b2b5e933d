/*
 * Formats printf-style directives in a translated text with typed arguments, without trusting the
 * text. The format loop copies plain characters, parses each directive into an optional position,
 * flags, width and precision, then writes the chosen argument as text, as a floating number whose
 * decimal point is swapped for the locale's separator, or as an integer. Length modifiers are
 * skipped, because integers are always printed as long long. The separator is looked up at most
 * once per call, and only if a floating directive needs it.
 */
#include "KestovarCore/LocalizedFormat.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <cstdio>
#include <optional>

namespace LocalizedFormat {
namespace {

// Any ICU failure or empty symbol gives ".", so a number still gets a separator.
std::string decimalSeparator(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) {
        return ".";
    }
    std::string separator;
    symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(separator);
    return separator.empty() ? "." : separator;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a decimal number of at most a few digits; large values are clamped
// so that a damaged translation cannot ask for a huge field.
std::optional<int> readNumber(std::string_view text, std::size_t& i) {
    if (i >= text.size() || !isDigit(text[i])) {
        return std::nullopt;
    }
    int value = 0;
    while (i < text.size() && isDigit(text[i])) {
        // Clamps at every digit, so "99999" reads as 1000 and the multiplication never overflows
        // an int.
        value = std::min(value * 10 + (text[i] - '0'), 1000);
        ++i;
    }
    return value;
}

std::string printfNumber(const std::string& spec,
                         const std::variant<std::string, std::int64_t, double>& value, char conversion) {
    // Sized above the clamped width and precision of 1000; longer output, such as %f of a very
    // large double, is cut below.
    char buffer[1200];
    const bool floating = conversion == 'f' || conversion == 'F' || conversion == 'e' || conversion == 'E' ||
                          conversion == 'g' || conversion == 'G';
    int written = 0;
    if (floating) {
        double number = 0;
        if (const auto* d = std::get_if<double>(&value)) {
            number = *d;
        } else if (const auto* n = std::get_if<std::int64_t>(&value)) {
            number = static_cast<double>(*n);
        }
        written = std::snprintf(buffer, sizeof buffer, (spec + conversion).c_str(), number);
    } else {
        long long number = 0;
        if (const auto* n = std::get_if<std::int64_t>(&value)) {
            number = *n;
        } else if (const auto* d = std::get_if<double>(&value)) {
            number = static_cast<long long>(*d);
        }
        // Integers always use the ll modifier: spec "%05" with 'd' becomes "%05lld", matching the
        // long long passed.
        written = std::snprintf(buffer, sizeof buffer, (spec + "ll" + conversion).c_str(), number);
    }
    if (written < 0) {
        return {};
    }
    // snprintf returns the length it would have written, so this cuts the result to what the
    // buffer actually holds, without the terminator.
    return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(written), sizeof buffer - 1));
}

std::string asText(const std::variant<std::string, std::int64_t, double>& value) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        return *s;
    }
    if (const auto* n = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*n);
    }
    char buffer[64];
    // Doubles given for a text directive use %g: 2.5 gives "2.5", 1e20 gives "1e+20". No locale
    // separator is applied.
    std::snprintf(buffer, sizeof buffer, "%g", std::get<double>(value));
    return buffer;
}

} // namespace

std::string format(std::string_view format, std::span<const FormatArgument> arguments,
                   const icu::Locale& locale) {
    std::string out;
    std::optional<std::string> separator; // looked up on the first floating directive
    std::size_t nextArgument = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Optional position "n$".
        std::optional<std::size_t> position;
        {
            std::size_t j = i;
            // Only a positive number followed by '$' counts as a position; otherwise j is
            // discarded and i stays, so in "%05d" the '0' is read as a flag and 5 as the width.
            if (auto n = readNumber(format, j); n && j < format.size() && format[j] == '$' && *n > 0) {
                // "%2$@" stores index 1; positions are 1-based in the text and 0-based in
                // arguments.
                position = static_cast<std::size_t>(*n - 1);
                i = j + 1;
            }
        }
        std::string spec = "%";
        while (i < format.size() && std::string_view("-+ 0#").find(format[i]) != std::string_view::npos) {
            spec += format[i++];
        }
        if (auto width = readNumber(format, i)) {
            spec += std::to_string(*width);
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            // A bare '.' means precision 0, so "%.f" becomes "%.0".
            spec += '.' + std::to_string(readNumber(format, i).value_or(0));
        }
        while (i < format.size() && std::string_view("hlqztjL").find(format[i]) != std::string_view::npos) {
            ++i; // every argument is already 64-bit wide
        }
        // A directive cut off by the end of the text is copied unchanged from its '%'.
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        const char conversion = format[i++];
        const bool known = std::string_view("@sdiuxXofFeEgGc").find(conversion) != std::string_view::npos;
        if (!known) {
            // Copies the whole directive, '%' through the unknown character, so "%k" stays "%k"
            // and consumes no argument.
            out.append(format.substr(start, i - start));
            continue;
        }
        const std::size_t index = position.value_or(nextArgument);
        // Positional directives leave the running counter alone; only unpositioned ones advance
        // it, including when their argument is missing.
        if (!position) {
            ++nextArgument;
        }
        if (index >= arguments.size()) {
            continue;
        }
        const auto& value = arguments[index].value;
        if (conversion == '@' || conversion == 's' || conversion == 'c' ||
            std::holds_alternative<std::string>(value)) {
            out += asText(value);
        } else if (conversion == 'f' || conversion == 'F' || conversion == 'e' || conversion == 'E' ||
                   conversion == 'g' || conversion == 'G') {
            std::string number = printfNumber(spec, value, conversion);
            if (!separator) {
                separator = decimalSeparator(locale);
            }
            // Only the first '.' is the decimal point in printf output; 3.5 with "%.1f" under a
            // comma locale gives "3,5", and "1.5e+03" keeps its exponent.
            if (auto dot = number.find('.'); dot != std::string::npos) {
                number.replace(dot, 1, *separator);
            }
            out += number;
        } else {
            // %i is printed as %d; x, X, o and u keep their own conversion.
            out += printfNumber(spec, value, conversion == 'i' ? 'd' : conversion);
        }
    }
    return out;
}

} // namespace LocalizedFormat
