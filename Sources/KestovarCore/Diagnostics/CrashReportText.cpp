/*
 * Turns exception text into log-safe output. redact runs a Redactor over the text, writing into a
 * caller's fixed range without allocating. Quoted text collapses to its quote marks around "…",
 * home folders become "~", temporary folders become "<tmp>" with the rest of the path dropped, and
 * line breaks become " ⏎ ". redacted wraps this in a string of at most the limit, singleLine
 * shortens stack symbols by grapheme count, and exceptionBlock assembles header, reason, stack and
 * recent lines. PersonalPaths adds the user's own HOME and TMPDIR to the usual folder names.
 */
#include "KestovarCore/Diagnostics/CrashReportText.h"

#include "KestovarCore/GraphemeText.h"
#include "KestovarCore/ProcessEnvironment.h"

#include <algorithm>
#include <cstring>

namespace CrashReportText {

namespace {

constexpr std::string_view kEllipsis = "…";
constexpr std::string_view kReturnSymbol = " ⏎ ";

// Relative or empty values give empty, and trailing slashes are trimmed: "/root//" becomes
// "/root", while "/" alone gives empty.
std::string normalisedFolder(std::optional<std::string> value) {
    if (!value || value->empty() || value->front() != '/') {
        return {};
    }
    std::string folder = std::move(*value);
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder == "/" ? std::string() : folder;
}

// Every byte from 128 up counts, so a UTF-8 letter before an apostrophe still marks a contraction.
bool isWordByte(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte >= 128;
}

bool isDelimiter(unsigned char byte) {
    switch (byte) {
    case ')':
    case ',':
    case ':':
    case ';':
    case '>':
    case ']':
    case '|':
    case '}':
        return true;
    default:
        return false;
    }
}

// UTF-8 continuation bytes have the form 10xxxxxx, and every other byte starts a character.
bool startsCharacter(unsigned char byte) {
    return (byte & 0xC0) != 0x80;
}

class Redactor {
public:
    Redactor(char* into, std::size_t from, std::size_t to, const PersonalPaths& paths)
        : m_out(into), m_start(from), m_end(to), m_pos(from), m_cut(from), m_paths(paths) {}

    // m_previous follows every byte, quoted and dropped ones included, and the quote and path
    // modes carry over from byte to byte. A false from a writer means the range is full and stops
    // the run.
    std::size_t run(std::string_view text) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t size = text.size();
        for (std::size_t i = 0; i < size; ++i) {
            const unsigned char byte = bytes[i];
            const unsigned char previous = m_previous;
            m_previous = byte;
            if (m_quote != Quote::none) {
                if (!inQuote(byte,
                             i + 1 < size ? std::optional<unsigned char>(bytes[i + 1]) : std::nullopt)) {
                    return m_pos;
                }
                continue;
            }
            // Mode user drops the user name up to the next "/", writes "/…" and turns into skip.
            // Skip drops the rest of the path.
            if (m_mode != Mode::none) {
                if (m_mode == Mode::user && byte == '/') {
                    m_mode = Mode::skip;
                    if (!put('/') || !putSymbol(kEllipsis)) {
                        return m_pos;
                    }
                    continue;
                }
                // A closing delimiter ends the path and is kept, so "(/tmp/a)" keeps its ")".
                if (byte >= 33) {
                    if (isDelimiter(byte)) {
                        m_mode = Mode::none;
                        if (!put(byte)) {
                            return m_pos;
                        }
                    }
                    continue; // the rest of the path is dropped
                }
                // No continue here: the space or control byte is then written by outside.
                m_mode = Mode::none; // a space or control ends the path
            }
            if (!outside(byte, previous)) {
                return m_pos;
            }
        }
        return m_pos;
    }

private:
    enum class Mode { none, user, skip };
    enum class Quote { none, doubled, single };

    // False once the output is full.
    bool put(unsigned char byte) {
        // m_cut tracks the last character start that leaves room for the 3-byte "…". With m_end
        // 10, bytes at 8 and 9 leave m_cut at 7. A byte at 10 then rolls back to 7 and writes "…"
        // into 7 to 9. A range under 3 bytes ends empty on overflow.
        if (startsCharacter(byte) && m_pos + 3 <= m_end) {
            m_cut = m_pos;
        }
        if (m_pos >= m_end) {
            m_pos = m_cut;
            if (m_cut + 3 <= m_end) {
                std::memcpy(m_out + m_pos, kEllipsis.data(), kEllipsis.size());
                m_pos += kEllipsis.size();
            }
            return false;
        }
        m_out[m_pos++] = static_cast<char>(byte);
        return true;
    }

    bool putSymbol(std::string_view symbol) {
        for (char c : symbol) {
            if (!put(static_cast<unsigned char>(c))) {
                return false;
            }
        }
        return true;
    }

    bool outside(unsigned char byte, unsigned char previous) {
        switch (byte) {
        case '\n':
            // A "\n" right after "\r" writes nothing, so CRLF gives one symbol.
            return previous == '\r' || putSymbol(kReturnSymbol);
        case '\r':
            return putSymbol(kReturnSymbol);
        case '"':
            m_quote = Quote::doubled;
            // The opening quote and "…" are written, and inQuote drops the content up to the
            // closing quote. An unclosed quote drops the rest of the text.
            return put(byte) && putSymbol(kEllipsis);
        case '\'':
            if (isWordByte(previous)) {
                return put(byte); // an apostrophe: don't
            }
            m_quote = Quote::single;
            return put(byte) && putSymbol(kEllipsis);
        case '/':
            return put(byte) && afterSlash();
        default:
            // Control bytes become spaces.
            return put(byte < 32 ? ' ' : byte);
        }
    }

    bool inQuote(unsigned char byte, std::optional<unsigned char> next) {
        // The byte after a backslash is skipped, so an escaped quote does not close the quote.
        if (m_escaped) {
            m_escaped = false;
            return true;
        }
        if (byte == '\\') {
            m_escaped = true;
            return true;
        }
        if (m_quote == Quote::doubled && byte == '"') {
            m_quote = Quote::none;
            return put(byte);
        }
        // A single quote closes only at the end of the text or before a non-word byte, so "it's"
        // inside single quotes keeps the quote open.
        if (m_quote == Quote::single && byte == '\'' && (!next || !isWordByte(*next))) {
            m_quote = Quote::none;
            return put(byte);
        }
        return true;
    }

    // Compares against the bytes already written since m_start, so a folder is matched only as it
    // stands in the output.
    bool writtenEndsWith(std::string_view ending) const {
        return m_pos - m_start >= ending.size() &&
               std::memcmp(m_out + m_pos - ending.size(), ending.data(), ending.size()) == 0;
    }

    bool writtenEndsWithFolder(const std::string& folder) const {
        // Needs the folder followed by "/": with home "/root", the output "/root/" matches but
        // "/rooted/" does not.
        return !folder.empty() && m_pos - m_start >= folder.size() + 1 && m_out[m_pos - 1] == '/' &&
               std::memcmp(m_out + m_pos - 1 - folder.size(), folder.data(), folder.size()) == 0;
    }

    void rewind(std::size_t length) {
        m_pos -= length;
        // Clamped so a later overflow cannot roll back past the removed bytes.
        m_cut = std::min(m_cut, m_pos);
    }

    // Just wrote a "/": a home or temporary folder may end here. The user's
    // own folders come first, being the longer names ("/scratch/tmp/" before
    // "/tmp/").
    bool afterSlash() {
        if (writtenEndsWithFolder(m_paths.temporary)) {
            return replaceTemporary(m_paths.temporary.size() + 1);
        }
        // "/private/var/folders/" comes before "/var/folders/", since the shorter name matches its
        // end and would leave "/private" in the output.
        for (std::string_view temporary : {"/private/var/folders/", "/var/folders/", "/var/tmp/", "/tmp/"}) {
            if (writtenEndsWith(temporary)) {
                return replaceTemporary(temporary.size());
            }
        }
        if (writtenEndsWithFolder(m_paths.home)) {
            // "/root/.cache/a b" with home "/root" gives "~/… b": the skip mode drops ".cache/a"
            // until the space.
            rewind(m_paths.home.size() + 1);
            m_mode = Mode::skip;
            return put('~') && put('/') && putSymbol(kEllipsis);
        }
        for (std::string_view homes : {"/Users/", "/home/"}) {
            if (writtenEndsWith(homes)) {
                // "/home/<name>/src" becomes "~": the name is dropped in user mode, and its "/"
                // adds "/…", giving "~/…".
                rewind(homes.size());
                m_mode = Mode::user; // the user's name follows
                return put('~');
            }
        }
        return true;
    }

    bool replaceTemporary(std::size_t length) {
        // The whole folder prefix, slashes included, is replaced: "/tmp/x1" becomes "<tmp>".
        rewind(length);
        m_mode = Mode::skip;
        return putSymbol("<tmp>");
    }

    char* const m_out;
    const std::size_t m_start;
    const std::size_t m_end;
    std::size_t m_pos;
    std::size_t m_cut;
    const PersonalPaths& m_paths;
    unsigned char m_previous = 0;
    Mode m_mode = Mode::none;
    Quote m_quote = Quote::none;
    bool m_escaped = false;
};

std::string replacingLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CRLF becomes one symbol, and lone CR or LF each become one.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            result += kReturnSymbol;
            ++i;
        } else if (text[i] == '\n' || text[i] == '\r') {
            result += kReturnSymbol;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

PersonalPaths PersonalPaths::fromEnvironment(const XdgPaths::Environment& environment) {
    return PersonalPaths{normalisedFolder(environment("HOME")), normalisedFolder(environment("TMPDIR"))};
}

PersonalPaths PersonalPaths::fromProcessEnvironment() {
    return fromEnvironment(ProcessEnvironment::variable);
}

std::size_t redact(std::string_view text, char* into, std::size_t from, std::size_t to,
                   const PersonalPaths& paths) noexcept {
    // An empty range or empty text writes nothing and returns `from` unchanged.
    if (to <= from || text.empty()) {
        return from;
    }
    return Redactor(into, from, to, paths).run(text);
}

std::string redacted(std::string_view text, std::int64_t limit, const PersonalPaths& paths) {
    if (limit < 1) {
        return {};
    }
    // The buffer starts at `limit` bytes and shrinks to what was written, so no unwritten zero
    // bytes are returned.
    std::string buffer(static_cast<std::size_t>(limit), '\0');
    buffer.resize(redact(text, buffer.data(), 0, buffer.size(), paths));
    return buffer;
}

std::string singleLine(std::string_view text, std::int64_t limit) {
    std::string line = replacingLineBreaks(text);
    // A negative limit counts as zero characters.
    std::size_t characters = limit < 0 ? 0 : static_cast<std::size_t>(limit);
    // Never fewer characters than bytes, so short lines skip the count.
    if (line.size() <= characters || GraphemeText::count(line) <= characters) {
        return line;
    }
    // The ellipsis is added after the limit, so a cut line holds `limit` characters plus "…".
    return GraphemeText::prefix(line, characters) + std::string(kEllipsis);
}

std::string exceptionBlock(std::string_view header, std::optional<std::string_view> reason,
                           std::span<const std::string> symbols,
                           const std::optional<std::vector<std::string>>& recent,
                           const PersonalPaths& paths) {
    std::string block(header);
    block += "\n  reason: ";
    block += reason ? redacted(*reason, kReasonLimit, paths) : std::string("(none)");
    block += "\n  stack:\n";
    // Symbols past the 80th are dropped without a note.
    for (std::size_t i = 0; i < std::min(symbols.size(), kStackLineLimit); ++i) {
        block += "    ";
        block += singleLine(symbols[i], kStackSymbolLimit);
        block += '\n';
    }
    if (!recent) {
        block += "  recent lines: unavailable (lock busy)\n";
    } else {
        block += "  recent lines (" + std::to_string(recent->size()) + "):\n";
        // Recent lines are appended as given, without redaction or shortening.
        for (const std::string& line : *recent) {
            block += "    ";
            block += line;
            block += '\n';
        }
    }
    block += "  end of exception\n";
    return block;
}

} // namespace CrashReportText
