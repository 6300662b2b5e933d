/*
 * Breaks a shell command into segments, each the list of words of one simple command, without
 * running it. Splitter walks the command's Unicode scalars once, building scalars into m_word,
 * words into m_words and finished segments into m_segments. Separators, parentheses, backticks and
 * "$(" end a segment, so substituted commands come out as segments of their own. A context stack
 * tracks open double quotes, parentheses, backticks and "((" arithmetic. Heredoc delimiters
 * gathered on a line make the body lines that follow be skipped, and quotes and escapes are
 * removed from the words.
 */
#include "BuiltInModules/UsageMeter/ShellSegments.h"

#include "KestovarCore/Utf8.h"

#include <unicode/uchar.h>

#include <optional>

namespace ShellSegments {
namespace {

enum class Context { parenthesis, arithmetic, backtick, doubleQuote };

// Tab or any Unicode space separator; used only to trim heredoc lines.
bool isInlineWhitespace(char32_t c) {
    return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

// One pass over the command's scalars. `index` may end one past the end.
class Splitter {
public:
    // Records where the last "))" starts, for endArithmetic: for "a))b))" it records 4.
    explicit Splitter(std::string_view command) : m_scalars(Utf8::scalars(command)) {
        for (std::size_t i = m_scalars.size(); i >= 2; --i) {
            if (m_scalars[i - 2] == U')' && m_scalars[i - 1] == U')') {
                m_lastArithmeticClose = i - 2;
                break;
            }
        }
    }

    // Unclosed quotes or contexts just end with the input; the final endSegment flushes the last
    // word and segment.
    std::vector<std::vector<std::string>> run() {
        while (m_index < m_scalars.size()) {
            char32_t c = m_scalars[m_index++];
            if (innermost() == Context::doubleQuote) {
                readInDoubleQuotes(c);
            } else {
                read(c);
            }
        }
        endSegment();
        return std::move(m_segments);
    }

private:
    std::optional<Context> innermost() const {
        if (m_contexts.empty()) {
            return std::nullopt;
        }
        return m_contexts.back();
    }

    bool nextIs(char32_t c, std::size_t ahead = 0) const {
        return m_index + ahead < m_scalars.size() && m_scalars[m_index + ahead] == c;
    }

    void append(char32_t c) { Utf8::append(m_word, c); }

    void read(char32_t c) {
        switch (c) {
        case U' ':
        case U'\t':
            endWord();
            break;
        // A newline ends the segment, lets endArithmetic settle any open "((", and then skips the
        // bodies of heredocs opened on the finished line.
        case U'\n':
            endSegment();
            endArithmetic();
            skipHeredocBodies();
            break;
        case U'\r':
        case U';':
        case U'&':
        case U'|':
            endSegment();
            break;
        case U'"':
            // Setting m_inWord here lets "" produce an empty word.
            m_inWord = true;
            m_contexts.push_back(Context::doubleQuote);
            break;
        // A "#" that starts a word begins a comment up to, but not including, the newline, so the
        // newline still ends the segment; inside a word, as in "a#b", it is literal.
        case U'#':
            if (m_inWord) {
                append(c);
            } else {
                while (m_index < m_scalars.size() && m_scalars[m_index] != U'\n') {
                    ++m_index;
                }
            }
            break;
        // Copied verbatim up to the closing quote, which the increment skips; an unclosed quote
        // runs to the end and leaves m_index one past it.
        case U'\'':
            m_inWord = true;
            while (m_index < m_scalars.size() && m_scalars[m_index] != U'\'') {
                append(m_scalars[m_index++]);
            }
            ++m_index;
            break;
        case U'(':
            endSegment();
            open();
            break;
        case U')':
            endSegment();
            close();
            break;
        case U'<':
            readLessThan();
            break;
        // Redirection targets stay in the segment as ordinary words: "echo hi > f" gives ["echo",
        // "hi", "f"].
        case U'>':
            endWord();
            break;
        case U'\\':
            // A backslash before a newline joins the lines and adds nothing; a trailing backslash
            // is dropped.
            if (m_index < m_scalars.size()) {
                char32_t next = m_scalars[m_index++];
                if (next != U'\n') {
                    append(next);
                    m_inWord = true;
                }
            }
            break;
        case U'`':
            // The same scalar opens and closes, and the segment ends either way.
            endSegment();
            if (innermost() == Context::backtick) {
                m_contexts.pop_back();
            } else {
                m_contexts.push_back(Context::backtick);
            }
            break;
        default:
            append(c);
            m_inWord = true;
            break;
        }
    }

    // "<" outside quotes: a plain redirection, a here-string, an arithmetic
    // shift, or a here-document whose delimiter is the next word.
    void readLessThan() {
        endWord();
        if (!nextIs(U'<')) {
            return;
        }
        if (m_index + 1 >= m_scalars.size()) {
            ++m_index;
            if (m_arithmeticDepth < 1) {
                m_readsDelimiter = true;
            }
        } else if (nextIs(U'<', 1)) {
            m_index += 2;
        } else if (m_arithmeticDepth > 0) {
            ++m_index;
        } else {
            // "<<-" is accepted too, and the next word completed becomes the delimiter.
            ++m_index;
            if (nextIs(U'-')) {
                ++m_index;
            }
            m_readsDelimiter = true;
        }
    }

    // Appends without setting `inWord`: text after a substitution inside the
    // quotes is held and joins the next word that starts.
    void readInDoubleQuotes(char32_t c) {
        if (c == U'"') {
            m_contexts.pop_back();
        } else if (c == U'$' && nextIs(U'(')) {
            ++m_index;
            endSegment();
            open();
        } else if (c == U'\\') {
            if (m_index < m_scalars.size()) {
                append(m_scalars[m_index++]);
            }
        } else if (c == U'`') {
            endSegment();
            m_contexts.push_back(Context::backtick);
        } else {
            append(c);
        }
    }

    void endWord() {
        if (!m_inWord) {
            return;
        }
        // m_word is cleared after the move because a moved-from string's contents are unspecified.
        m_inWord = false;
        if (m_readsDelimiter) {
            m_readsDelimiter = false;
            m_delimiters.push_back(std::move(m_word));
        } else {
            m_words.push_back(std::move(m_word));
        }
        m_word.clear();
    }

    void endSegment() {
        endWord();
        // A segment end also cancels a delimiter that never got its word; segments without words
        // are dropped.
        m_readsDelimiter = false;
        if (!m_words.empty()) {
            m_segments.push_back(std::move(m_words));
            m_words.clear();
        }
    }

    void open() {
        if (nextIs(U'(')) {
            ++m_index;
            m_contexts.push_back(Context::arithmetic);
            ++m_arithmeticDepth;
        } else {
            m_contexts.push_back(Context::parenthesis);
        }
    }

    void close() {
        // A ")" with no open parenthesis or arithmetic only ends the segment; closing arithmetic
        // also consumes a second ")" when one is present.
        auto context = innermost();
        if (context == Context::parenthesis) {
            m_contexts.pop_back();
        } else if (context == Context::arithmetic) {
            m_contexts.pop_back();
            --m_arithmeticDepth;
            if (nextIs(U')')) {
                ++m_index;
            }
        }
    }

    // A "((" never closed stops counting as arithmetic at the end of its line,
    // unless the command's last "))" still lies ahead.
    void endArithmetic() {
        bool closeAhead = m_lastArithmeticClose && *m_lastArithmeticClose >= m_index;
        if (closeAhead || m_arithmeticDepth < 1) {
            return;
        }
        // Pops everything down to the outermost arithmetic context, including parentheses or
        // backticks opened inside it.
        while (m_arithmeticDepth > 0 && !m_contexts.empty()) {
            if (m_contexts.back() == Context::arithmetic) {
                --m_arithmeticDepth;
            }
            m_contexts.pop_back();
        }
    }

    // Consumes whole lines until each delimiter, in order, has appeared alone on a line once
    // spaces and tabs are trimmed. In "cat <<'EOF'\nrm x\nEOF" the rm line is skipped. A delimiter
    // that never appears swallows the rest of the command.
    void skipHeredocBodies() {
        if (m_delimiters.empty()) {
            return;
        }
        std::size_t pending = 0;
        while (pending < m_delimiters.size() && m_index < m_scalars.size()) {
            std::size_t start = m_index;
            std::size_t end = start;
            while (end < m_scalars.size() && m_scalars[end] != U'\n') {
                ++end;
            }
            m_index = end + 1;
            while (start < end && isInlineWhitespace(m_scalars[start])) {
                ++start;
            }
            while (end > start && isInlineWhitespace(m_scalars[end - 1])) {
                --end;
            }
            std::string line;
            for (std::size_t i = start; i < end; ++i) {
                Utf8::append(line, m_scalars[i]);
            }
            if (line == m_delimiters[pending]) {
                ++pending;
            }
        }
        m_delimiters.clear();
    }

    std::vector<char32_t> m_scalars;
    std::size_t m_index = 0;
    std::vector<std::vector<std::string>> m_segments;
    std::vector<std::string> m_words;
    std::string m_word;
    bool m_inWord = false;
    std::vector<Context> m_contexts;
    int m_arithmeticDepth = 0;
    // Index of the first ")" of the command's last "))".
    std::optional<std::size_t> m_lastArithmeticClose;
    bool m_readsDelimiter = false;
    std::vector<std::string> m_delimiters;
};

} // namespace

std::vector<std::vector<std::string>> split(std::string_view command) {
    return Splitter(command).run();
}

} // namespace ShellSegments
