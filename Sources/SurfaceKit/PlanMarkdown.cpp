/*
 * Turns an agent's plan text into a flat list of Markdown blocks. `blocks` folds each CR LF into
 * LF, cuts the text into user-perceived characters once, and hands each line, both as written and
 * as characters, to a `Reader`. The `Reader` tests each trimmed line in a fixed order: open fence,
 * fence start, blank, table row, quote, heading, rule, bullet, numbered item, paragraph.
 * Paragraph, quote and table lines gather in buffers until a line of another kind flushes them,
 * while fenced lines gather until the closing marker. The public line tests run the same private
 * tests on a line that is not trimmed first.
 */
#include "SurfaceKit/PlanMarkdown.h"

#include "KestovarCore/GraphemeText.h"
#include "KestovarCore/Utf8.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <span>

namespace PlanMarkdown {
namespace {

using Characters = std::vector<std::string_view>;
using Slice = std::span<const std::string_view>;

// List depth is the indentation divided by 2, capped here, so 6 or more columns all give depth 3.
constexpr int kMaxDepth = 3;

// A character is trimmed only when it is one scalar: a space separator or tab.
bool isTrimmable(std::string_view character) {
    // A cluster of several scalars, such as a space followed by a combining mark, is not trimmed.
    const std::vector<char32_t> scalars = Utf8::scalars(character);
    return scalars.size() == 1 &&
           (scalars[0] == U'\t' || u_charType(static_cast<UChar32>(scalars[0])) == U_SPACE_SEPARATOR);
}

// Returns a view into the same characters without copying; a line of nothing but trimmable
// characters gives an empty span.
Slice trimmed(Slice line) {
    std::size_t start = 0;
    std::size_t end = line.size();
    while (start < end && isTrimmable(line[start])) {
        ++start;
    }
    while (end > start && isTrimmable(line[end - 1])) {
        --end;
    }
    return line.subspan(start, end - start);
}

std::string joined(Slice characters) {
    std::string text;
    for (auto c : characters) {
        text.append(c);
    }
    return text;
}

// Each marker byte is compared with one whole character, so only an ASCII marker can match, and a
// backtick carrying a combining mark does not count as a backtick.
bool startsWith(Slice line, std::string_view marker) {
    if (line.size() < marker.size()) {
        return false;
    }
    for (std::size_t i = 0; i < marker.size(); ++i) {
        if (line[i] != marker.substr(i, 1)) {
            return false;
        }
    }
    return true;
}

// Counts leading "#" characters: "###" and "## Goal" give 3 and 2, while "#x" and "#######" give
// nothing.
std::optional<int> headingLevelOf(Slice line) {
    std::size_t count = 0;
    while (count < line.size() && line[count] == "#") {
        ++count;
    }
    if (count == 0 || count > 6) {
        return std::nullopt;
    }
    if (count == line.size() || line[count] == " ") {
        return static_cast<int>(count);
    }
    return std::nullopt;
}

// Only ASCII spaces are dropped, not tabs: "- - -" becomes "---" and is a rule, while "-*-" and
// "--" are not.
bool isRuleOf(Slice line) {
    Characters rest;
    std::copy_if(line.begin(), line.end(), std::back_inserter(rest), [](auto c) { return c != " "; });
    if (rest.size() < 3 || (rest[0] != "-" && rest[0] != "*" && rest[0] != "_")) {
        return false;
    }
    return std::all_of(rest.begin(), rest.end(), [&](auto c) { return c == rest[0]; });
}

// A bare "-" is not a bullet. Through the public `bulletText`, an untrimmed "- " gives an empty
// text.
std::optional<std::string> bulletTextOf(Slice line) {
    if (line.size() < 2 || (line[0] != "-" && line[0] != "*" && line[0] != "+") || line[1] != " ") {
        return std::nullopt;
    }
    return joined(trimmed(line.subspan(2)));
}

// Only single-byte ASCII digits count; digits of other scripts end the number.
bool isAsciiDigit(std::string_view c) {
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

// One to three digits, then "." or ")", then a space: "007) Ship" gives number "007" and text
// "Ship". "1234. x" and "12." give nothing.
std::optional<NumberedItem> numberedItemOf(Slice line) {
    std::size_t digits = 0;
    while (digits < line.size() && isAsciiDigit(line[digits])) {
        ++digits;
    }
    // The check `digits + 1 >= size` ensures both the delimiter and the space that follows it
    // exist.
    if (digits < 1 || digits > 3 || digits + 1 >= line.size()) {
        return std::nullopt;
    }
    if ((line[digits] != "." && line[digits] != ")") || line[digits + 1] != " ") {
        return std::nullopt;
    }
    return NumberedItem{joined(line.first(digits)), joined(trimmed(line.subspan(digits + 2)))};
}

// Counting stops at the first character that is not a space or tab, so a no-break space ends the
// indentation even though trimming removes it. For example, two tabs and a space give 9 columns.
int indentationOf(Slice line) {
    int columns = 0;
    for (auto c : line) {
        if (c == " ") {
            columns += 1;
        } else if (c == "\t") {
            columns += 4;
        } else {
            break;
        }
    }
    return columns;
}

// Puts "\n" between lines and adds none after the last one; an empty list gives an empty string.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text.push_back('\n');
        }
        text.append(lines[i]);
    }
    return text;
}

// At most one of the paragraph, quote and table buffers holds lines at a time, because each kind
// flushes the other two, so the order inside `flushAll` never changes the output. Feed every line
// in order, then call `finish` once.
class Reader {
public:
    // `characters` are the user-perceived characters of `written`.
    void line(std::string_view written, Slice characters) {
        // The tests use the trimmed line, but fenced code and list depth use the line as written.
        Slice t = trimmed(characters);
        if (m_fence) {
            // Matched as a prefix, so "````" closes a "```" fence, an indented marker also closes
            // it, and text after the marker is dropped. A "~~~" line does not close a "```" fence.
            if (startsWith(t, *m_fence)) {
                m_blocks.push_back(Code{joinLines(m_code)});
                m_code.clear();
                m_fence.reset();
            } else {
                m_code.emplace_back(written);
            }
            return;
        }
        // Any info string after the three marker characters is dropped; only the marker is kept to
        // match the closing line.
        if (startsWith(t, "```") || startsWith(t, "~~~")) {
            flushAll();
            m_fence = joined(t.first(3));
        } else if (t.empty()) {
            flushAll();
        } else if (t[0] == "|") {
            flushParagraph();
            flushQuote();
            m_table.push_back(joined(t));
        } else if (t[0] == ">") {
            flushParagraph();
            flushTable();
            // Only one ">" is removed, so "> > x" is stored as "> x" and a lone ">" adds an empty
            // quote line.
            m_quote.push_back(joined(trimmed(t.subspan(1))));
        } else if (auto level = headingLevelOf(t)) {
            flushAll();
            m_blocks.push_back(Heading{*level, joined(trimmed(t.subspan(static_cast<std::size_t>(*level))))});
        } else if (isRuleOf(t)) {
            flushAll();
            m_blocks.push_back(Rule{});
        } else if (auto bullet = bulletTextOf(t)) {
            flushAll();
            // Depth comes from the untrimmed characters, because trimming has already removed the
            // indentation from `t`.
            m_blocks.push_back(Bullet{depth(characters), std::move(*bullet)});
        } else if (auto item = numberedItemOf(t)) {
            flushAll();
            m_blocks.push_back(Numbered{depth(characters), std::move(item->number), std::move(item->text)});
        } else {
            flushQuote();
            flushTable();
            m_paragraph.push_back(joined(t));
        }
    }

    // A fence left open at the end still gives its code block. The buffers are empty then, because
    // opening the fence flushed them.
    std::vector<Block> finish() {
        flushAll();
        if (m_fence) {
            m_blocks.push_back(Code{joinLines(m_code)});
        }
        return std::move(m_blocks);
    }

private:
    // For example, 5 spaces give 2, and one tab (4 columns) gives 2.
    static int depth(Slice written) { return std::min(indentationOf(written) / 2, kMaxDepth); }

    template <typename B>
    void flush(std::vector<std::string>& buffer) {
        // An empty buffer adds no block, so repeated flushes are harmless.
        if (!buffer.empty()) {
            m_blocks.push_back(B{joinLines(buffer)});
            buffer.clear();
        }
    }
    void flushParagraph() { flush<Paragraph>(m_paragraph); }
    void flushQuote() { flush<Quote>(m_quote); }
    // Table rows are emitted as a code block of their trimmed lines.
    void flushTable() { flush<Code>(m_table); }
    void flushAll() {
        flushParagraph();
        flushQuote();
        flushTable();
    }

    std::vector<std::string> m_paragraph;
    std::vector<std::string> m_quote;
    std::vector<std::string> m_table;
    std::vector<std::string> m_code;
    std::optional<std::string> m_fence; // "```" or "~~~" while a fence is open
    std::vector<Block> m_blocks;
};

} // namespace

// Empty input yields one empty line, which flushes nothing, so the result is an empty list.
std::vector<Block> blocks(std::string_view markdown) {
    // Only a CR LF pair ends a line besides LF; a lone CR stays in its line.
    std::string text;
    text.reserve(markdown.size());
    for (std::size_t i = 0; i < markdown.size(); ++i) {
        // "a\r\nb" becomes "a\nb". In "a\r\r\nb" only the second CR is dropped, which leaves
        // "a\r\nb".
        if (markdown[i] == '\r' && i + 1 < markdown.size() && markdown[i + 1] == '\n') {
            continue;
        }
        text.push_back(markdown[i]);
    }
    // One segmentation for the whole text: characters never span a line
    // feed, except a lone CR left before one, which stays in its line.
    Reader reader;
    Characters line;
    std::size_t lineStart = 0;
    auto endLine = [&](std::size_t end) {
        reader.line(std::string_view(text).substr(lineStart, end - lineStart), line);
        line.clear();
    };
    // The offset arithmetic depends on each cluster being a view into `text`.
    for (std::string_view c : GraphemeText::clusters(text)) {
        auto offset = static_cast<std::size_t>(c.data() - text.data());
        if (c == "\n") {
            endLine(offset);
            lineStart = offset + 1;
        } else if (c == "\r\n") {
            line.push_back(c.substr(0, 1));
            endLine(offset + 1);
            lineStart = offset + 2;
        } else {
            line.push_back(c);
        }
    }
    // The last line is always passed on, even when it is empty after a final LF; an empty line
    // only flushes.
    endLine(text.size());
    return reader.finish();
}

// These wrappers do not trim, so leading spaces make `headingLevel("  # x")` give nothing.
std::optional<int> headingLevel(std::string_view line) {
    return headingLevelOf(GraphemeText::clusters(line));
}

bool isRule(std::string_view line) {
    return isRuleOf(GraphemeText::clusters(line));
}

std::optional<std::string> bulletText(std::string_view line) {
    return bulletTextOf(GraphemeText::clusters(line));
}

std::optional<NumberedItem> numberedItem(std::string_view line) {
    return numberedItemOf(GraphemeText::clusters(line));
}

int indentation(std::string_view line) {
    return indentationOf(GraphemeText::clusters(line));
}

// Texts are printed between quotes exactly as they are, without escaping.
std::ostream& operator<<(std::ostream& os, const Block& block) {
    struct Printer {
        std::ostream& os;
        void operator()(const Heading& b) const { os << "heading(" << b.level << ", \"" << b.text << "\")"; }
        void operator()(const Paragraph& b) const { os << "paragraph(\"" << b.text << "\")"; }
        void operator()(const Bullet& b) const { os << "bullet(" << b.depth << ", \"" << b.text << "\")"; }
        void operator()(const Numbered& b) const {
            os << "numbered(" << b.depth << ", \"" << b.number << "\", \"" << b.text << "\")";
        }
        void operator()(const Code& b) const { os << "code(\"" << b.text << "\")"; }
        void operator()(const Quote& b) const { os << "quote(\"" << b.text << "\")"; }
        void operator()(const Rule&) const { os << "rule"; }
    };
    std::visit(Printer{os}, block);
    return os;
}

} // namespace PlanMarkdown
