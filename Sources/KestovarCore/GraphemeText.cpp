/*
 * Splits UTF-8 text into grapheme clusters with ICU's root-locale character break iterator, and
 * splits it into lines. count, clusters, prefix and clip all slice the text at the cluster end
 * offsets from boundaries. When ICU cannot make an iterator, each byte counts as one cluster.
 */
#include "KestovarCore/GraphemeText.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <memory>

namespace GraphemeText {
namespace {

// Byte offsets (into `text`) of every grapheme boundary after the start,
// stopping once `limit` boundaries were found.
std::vector<std::size_t> boundaries(std::string_view text, std::size_t limit) {
    std::vector<std::size_t> result;
    if (text.empty() || limit == 0) {
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    // The UText reads the bytes in place, and it is closed on both return paths.
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        utext_close(utext);
        // Without ICU's data every byte stands alone; better than nothing.
        for (std::size_t i = 1; i <= text.size() && result.size() < limit; ++i) {
            result.push_back(i);
        }
        return result;
    }
    it->setText(utext, status);
    it->first();
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE && result.size() < limit; b = it->next()) {
        result.push_back(static_cast<std::size_t>(b));
    }
    it.reset();
    utext_close(utext);
    return result;
}

} // namespace

std::size_t count(std::string_view text) {
    // size_t(-1) means no limit, so every cluster end is counted.
    return boundaries(text, static_cast<std::size_t>(-1)).size();
}

std::vector<std::string_view> clusters(std::string_view text) {
    auto ends = boundaries(text, static_cast<std::size_t>(-1));
    std::vector<std::string_view> result;
    result.reserve(ends.size());
    std::size_t start = 0;
    for (std::size_t end : ends) {
        result.push_back(text.substr(start, end - start));
        start = end;
    }
    return result;
}

std::string prefix(std::string_view text, std::size_t n) {
    auto b = boundaries(text, n);
    // Fewer than n boundaries means the text has at most n clusters, so all of it is kept. n of 0
    // gives the empty string.
    if (b.size() < n || b.empty()) {
        return n == 0 ? std::string() : std::string(text);
    }
    return std::string(text.substr(0, b.back()));
}

std::string clip(std::string_view text, std::size_t limit) {
    if (limit == 0) {
        return {};
    }
    // Asking for one boundary past limit shows whether the text is longer without scanning all of
    // it.
    auto b = boundaries(text, limit + 1);
    if (b.size() <= limit) {
        return std::string(text);
    }
    // Keeps limit-1 clusters and adds the ellipsis as the last one. For example, limit 3 on
    // "abcdef" keeps b[1] = 2 bytes, giving "ab…".
    std::size_t keep = limit - 1 == 0 ? 0 : b[limit - 2];
    return std::string(text.substr(0, keep)) + "\u2026";
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    std::size_t i = 0;
    auto breakHere = [&](std::size_t width) {
        lines.push_back(std::move(current));
        current.clear();
        i += width;
    };
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            // CR followed by LF is one break of two bytes.
            breakHere(i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1);
        } else if (c == '\n' || c == '\v' || c == '\f') {
            breakHere(1);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            breakHere(2);
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            breakHere(3);
        } else {
            current.push_back(text[i]);
            ++i;
        }
    }
    // The last line is always added, so empty text gives one empty line and a trailing break gives
    // an empty last line.
    lines.push_back(std::move(current));
    return lines;
}

} // namespace GraphemeText
