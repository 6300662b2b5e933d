#include "ModuleKit/PermissionText.h"

#include "KestovarCore/GraphemeText.h"
#include "KestovarCore/Utf8.h"

#include <unicode/uchar.h>

#include <cstdio>

namespace PermissionText {
namespace {

// Every scalar of `text`; an invalid sequence is U+FFFD.
template <typename Visit>
void forEachScalar(std::string_view text, Visit visit) {
    for (char32_t scalar : Utf8::scalars(text)) {
        visit(static_cast<UChar32>(scalar));
    }
}

void appendScalar(std::string& out, UChar32 scalar) {
    Utf8::append(out, static_cast<char32_t>(scalar));
}

bool isBidiControl(UChar32 scalar) {
    return scalar == 0x200E || scalar == 0x200F || (scalar >= 0x202A && scalar <= 0x202E) ||
           (scalar >= 0x2066 && scalar <= 0x2069);
}

bool isControl(UChar32 scalar) {
    return scalar <= 0x1F || (scalar >= 0x7F && scalar <= 0x9F);
}

void appendEscaped(std::string& out, UChar32 scalar) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u{%X}", static_cast<unsigned>(scalar));
    out += buffer;
}

// The stand-in for a control or bidirectional character; tab only when
// `showTab` (in commands a tab is harmless, in keystrokes it is a key).
// Returns false for a character that stands for itself.
bool appendStandIn(std::string& out, UChar32 scalar, bool showTab) {
    // The named keys are matched first, so tab, line feed and carriage return never reach the
    // caret range below.
    switch (scalar) {
    case 0x09:
        if (!showTab) {
            return false;
        }
        out += "\u21E5";
        return true;
    case 0x0A:
    case 0x0D:
        out += "\u23CE";
        return true;
    case 0x1B:
        out += "\u238B";
        return true;
    case 0x7F:
        out += "\u232B";
        return true;
    default:
        break;
    }
    // Caret notation: 0x03 gives "^C" and 0x1A gives "^Z". NUL and 0x1C–0x1F fall through to the
    // escaped form.
    if (scalar >= 0x01 && scalar <= 0x1A) {
        out += '^';
        out += static_cast<char>(scalar + 64);
        return true;
    }
    if (isControl(scalar) || isBidiControl(scalar)) {
        appendEscaped(out, scalar);
        return true;
    }
    return false;
}

// Shows `text` with stand-ins; a line feed right after a carriage return adds
// nothing, so the pair is one return symbol.
std::string withStandIns(std::string_view text, bool showTab) {
    std::string out;
    out.reserve(text.size());
    bool afterReturn = false;
    forEachScalar(text, [&](UChar32 scalar) {
        // afterReturn is updated before the skip. So CR LF LF gives two symbols, one for the pair
        // and one for the lone line feed, and a lone LF or CR gives one each.
        bool skip = scalar == 0x0A && afterReturn;
        afterReturn = scalar == 0x0D;
        if (skip) {
            return;
        }
        if (!appendStandIn(out, scalar, showTab)) {
            appendScalar(out, scalar);
        }
    });
    return out;
}

template <typename IsTrimmed>
std::string trimWhere(std::string_view text, IsTrimmed isTrimmed) {
    std::size_t first = text.size();
    std::size_t last = 0;
    for (const Utf8::ScalarSpan& span : Utf8::scalarSpans(text)) {
        // U+FFFD is never trimmed, so an invalid sequence at either end stays in the result as its
        // original bytes.
        if (span.scalar == U'\uFFFD' || !isTrimmed(static_cast<UChar32>(span.scalar))) {
            first = std::min(first, span.offset);
            last = span.offset + span.length;
        }
    }
    // Empty text, or text that is all trimmed, leaves first at size and last at 0, which gives an
    // empty string.
    if (first >= last) {
        return {};
    }
    return std::string(text.substr(first, last - first));
}

bool isHorizontalSpace(UChar32 scalar) {
    return u_isblank(scalar) != 0;
}

} // namespace

std::string trim(std::string_view text) {
    return trimWhere(text, [](UChar32 scalar) { return u_isUWhiteSpace(scalar) != 0; });
}

std::string trimSpaces(std::string_view text) {
    return trimWhere(text, isHorizontalSpace);
}

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> result;
    for (auto& line : GraphemeText::splitLines(text)) {
        // Empty lines are dropped, so "a\n\nb" gives two lines.
        if (!line.empty()) {
            result.push_back(std::move(line));
        }
    }
    return result;
}

std::string visible(std::string_view text) {
    return withStandIns(text, /*showTab=*/false);
}

std::string visibleKeystrokes(std::string_view text) {
    std::string shown = withStandIns(text, /*showTab=*/true);
    if (shown.empty() || !trimSpaces(shown).empty()) {
        return shown;
    }
    std::string boxes;
    forEachScalar(shown, [&](UChar32 scalar) {
        // Tab and line breaks are already symbols by now, so only space separators are left to
        // box.
        if (u_isUWhiteSpace(scalar)) {
            boxes += "\u2423";
        } else {
            appendScalar(boxes, scalar);
        }
    });
    return boxes;
}

} // namespace PermissionText
