#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A small line-oriented Markdown reader for an agent's plan: each line is
// classified on its own, in a fixed order of tests, with buffers gathering runs
// of paragraph, quote, table and fenced code lines. Inline syntax stays in the
// block texts. Counts and cuts are in user-perceived characters; the trim set
// is the Unicode space separators and tab (line breaks are not trimmed).
namespace PlanMarkdown {

struct Heading {
    int level = 1; // 1 to 6
    std::string text;
    bool operator==(const Heading&) const = default;
};

struct Paragraph {
    std::string text; // trimmed lines joined with "\n"
    bool operator==(const Paragraph&) const = default;
};

struct Bullet {
    int depth = 0; // 0 to 3
    std::string text;
    bool operator==(const Bullet&) const = default;
};

struct Numbered {
    int depth = 0;      // 0 to 3
    std::string number; // the digits as written, leading zeros kept
    std::string text;
    bool operator==(const Numbered&) const = default;
};

struct Code {
    std::string text; // fenced lines as written, or trimmed table lines
    bool operator==(const Code&) const = default;
};

struct Quote {
    std::string text;
    bool operator==(const Quote&) const = default;
};

struct Rule {
    bool operator==(const Rule&) const = default;
};

using Block = std::variant<Heading, Paragraph, Bullet, Numbered, Code, Quote, Rule>;

struct NumberedItem {
    std::string number;
    std::string text;
    bool operator==(const NumberedItem&) const = default;
};

// Total: every text gives a list, possibly empty.
std::vector<Block> blocks(std::string_view markdown);

// The line tests that `blocks` runs on each trimmed line.
std::optional<int> headingLevel(std::string_view line);
bool isRule(std::string_view line);
std::optional<std::string> bulletText(std::string_view line);
std::optional<NumberedItem> numberedItem(std::string_view line);
// Columns of leading spaces (1 each) and tabs (4 each) of the line as written.
int indentation(std::string_view line);

std::ostream& operator<<(std::ostream& os, const Block& block);

} // namespace PlanMarkdown
