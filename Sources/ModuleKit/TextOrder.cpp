/*
 * Compares texts by Unicode scalar order after NFC composition, using a plain byte comparison when
 * both texts are ASCII, which NFC would leave unchanged anyway. `composed` normalises through ICU
 * and hands back the input unchanged if ICU reports a failure, so a comparison always gets a
 * result.
 */
#include "ModuleKit/TextOrder.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <string>

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// NFC in UTF-8; bytes of UTF-8 sort like the scalar values they encode.
std::string composed(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    icu::UnicodeString result = nfc->normalize(source, status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    std::string out;
    result.toUTF8String(out);
    return out;
}

} // namespace

namespace TextOrder {

int compare(std::string_view a, std::string_view b) {
    // A precomposed "é" and an "e" followed by a combining acute compare equal after composition.
    if (isAscii(a) && isAscii(b)) {
        return a.compare(b);
    }
    return composed(a).compare(composed(b));
}

} // namespace TextOrder
