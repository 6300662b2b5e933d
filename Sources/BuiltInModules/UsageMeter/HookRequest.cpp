/*
 * Lowercases header names the way the listener stores them, and looks headers up by that same
 * form.
 */
#include "BuiltInModules/UsageMeter/HookRequest.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace HookHeaders {

std::string lowercased(std::string_view name) {
    const bool ascii =
        std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Pure ASCII takes a byte-wise path; anything else goes through ICU with the root locale, so
    // the result does not depend on the user's locale.
    if (ascii) {
        std::string lower(name);
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return lower;
    }
    auto text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    text.toLower(icu::Locale::getRoot());
    std::string lower;
    text.toUTF8String(lower);
    return lower;
}

} // namespace HookHeaders

std::optional<std::string> HookRequest::header(std::string_view name) const {
    if (auto found = headers.find(HookHeaders::lowercased(name)); found != headers.end())
        return found->second;
    return std::nullopt;
}
