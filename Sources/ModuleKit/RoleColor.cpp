#include "ModuleKit/RoleColor.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>

std::optional<RoleColor> roleColorFromName(std::optional<std::string_view> name) {
    if (!name) {
        return std::nullopt;
    }
    // Full Unicode lower-casing, not ASCII only: the names come from agents' files.
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(name->data(), name->size()));
    text.toLower(icu::Locale::getRoot());
    std::string lowered;
    text.toUTF8String(lowered);
    return fromRaw<RoleColor>(lowered);
}
