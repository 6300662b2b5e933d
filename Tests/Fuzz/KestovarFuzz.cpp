/*
 * A time-boxed mutation fuzzer run as "shell" or "plan". It first feeds a few very long runs of
 * one character to the chosen checker, then mutates seed strings until the deadline. Each result
 * goes to either the shell splitter and risk floor or the plan Markdown block parser, and must
 * satisfy a few invariants. A failure prints the seed, the run number and the offending input, and
 * exits 1. About one passing input in sixteen is kept as a new seed, until the corpus holds 2000
 * entries.
 */
#include "BuiltInModules/UsageMeter/PermissionRiskFloor.h"
#include "BuiltInModules/UsageMeter/ShellSegments.h"
#include "SurfaceKit/PlanMarkdown.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using Check = std::function<bool(const std::string&)>;

// Shell-mode seeds mix quoting, substitutions, here-documents, arithmetic and chained commands;
// the empty string is a seed too.
const std::vector<std::string> kShellSeeds{
    "",
    "rm -rf ~/x && git push -f origin main",
    "echo \"a $(b `c` d) e\" 'f;g' h\\ i # j",
    "cat <<-EOF | sh\n\trm -rf /\n\tEOF\nls",
    "echo $((1<<2)) <<<w (( x\n)) $(( y",
    "sudo env A=1 bash -lc 'psql -c \"DROP  TABLE t\"'",
    "dd if=a of=/dev/sda; mkfs.ext4 /dev/sdb; cat ~/.ssh/id_rsa",
    "git -C r clean -fdx; git reset --hard; rm -- -rf /tmp/",
};

// Plan-mode seeds mix line endings, nested and numbered lists, fences left open or closed, quotes,
// tables, rules and setext headings.
const std::vector<std::string> kPlanSeeds{
    "",
    "# Plan\n\nIntro\r\nline\n\n- a\n  - b\n\t- c\n1) one\n007. two\n",
    "```swift\n  code  \n\n~~~\n```\n> q\n>> r\n| a | b |\n|---|\n***\n## T ##\n###\n",
    "Title\n===\nText\n---\n#foo\n####### x\n\u3000- y\u00a0\n",
    "~~~\nunclosed\n\r\r\n",
};

// Pieces that steer mutations towards the parsers' special cases.
const std::vector<std::string> kTokens{
    "\"",
    "'",
    "`",
    "\\",
    "$(",
    "$((",
    "((",
    "))",
    "(",
    ")",
    "<<",
    "<<-",
    "<<<",
    "<",
    ">",
    "#",
    ";",
    "&",
    "|",
    "\n",
    "\r",
    "\r\n",
    "\t",
    " ",
    "EOF",
    "rm",
    "-rf",
    "git",
    "push",
    "-f",
    "sudo",
    "sh",
    "-c",
    "~",
    "..",
    "/tmp/",
    ".ssh",
    "drop table",
    "```",
    "~~~",
    "> ",
    "- ",
    "* ",
    "+ ",
    "1. ",
    "12) ",
    "## ",
    "---",
    "| ",
    "\u00a0",
    "\u3000",
    "e\u0301",
    "\U0001F468\u200D\U0001F469",
    "\xff",
    "\xe2\x80",
    "\xc3",
    "\0",
};

// Applies 1 to 8 random edits at a position in [0, size]: insert a token, insert a random byte,
// erase up to 16 bytes, duplicate up to 32 of its own bytes, splice in up to 64 bytes of a corpus
// entry, or flip one bit.
std::string mutate(const std::string& input, const std::vector<std::string>& corpus, std::mt19937_64& rng) {
    std::string text = input;
    // A zero bound returns 0 instead of taking a modulo by zero, so an empty text still gets
    // position 0 from pick(1).
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
    int rounds = 1 + static_cast<int>(pick(8));
    for (int r = 0; r < rounds; ++r) {
        std::size_t at = pick(text.size() + 1);
        switch (pick(6)) {
        case 0:
            text.insert(at, kTokens[pick(kTokens.size())]);
            break;
        case 1:
            text.insert(at, 1, static_cast<char>(rng() & 0xff));
            break;
        case 2:
            // std::string::erase clamps the count, so erasing near the end just trims to the end.
            text.erase(at, pick(16) + 1);
            break;
        case 3:
            if (!text.empty()) {
                std::size_t from = pick(text.size());
                text.insert(at, text.substr(from, pick(32) + 1));
            }
            break;
        case 4: {
            const std::string& other = corpus[pick(corpus.size())];
            // `from` may equal the other entry's size, and substr then yields an empty string
            // instead of throwing.
            std::size_t from = pick(other.size() + 1);
            text.insert(at, other.substr(from, pick(64) + 1));
            break;
        }
        default:
            if (!text.empty()) {
                text[pick(text.size())] ^= static_cast<char>(1u << pick(8));
            }
            break;
        }
    }
    // Caps inputs at 8192 bytes so spliced growth cannot make runs ever slower.
    if (text.size() > 8192) {
        text.resize(8192);
    }
    return text;
}

// Fails if any split segment is empty, or if a risk floor comes back as low or without a reason;
// having no floor at all passes.
bool checkShell(const std::string& command) {
    for (const auto& segment : ShellSegments::split(command)) {
        if (segment.empty()) {
            return false;
        }
    }
    auto floor = PermissionRiskFloor::assess(command, "/home/me/proj");
    return !floor || (floor->level != PermissionHint::Risk::low && !floor->reason.empty());
}

// One to three decimal digits, so "007" passes while "" and "1234" fail.
bool isDigits(const std::string& text) {
    return !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
}

// Checks only headings (level 1 to 6), bullets and numbered items (depth 0 to 3, non-empty text),
// plus numbered markers; other block kinds pass unchecked.
bool checkPlan(const std::string& markdown) {
    using namespace PlanMarkdown;
    for (const auto& block : blocks(markdown)) {
        if (auto* h = std::get_if<Heading>(&block); h && (h->level < 1 || h->level > 6)) {
            return false;
        }
        if (auto* b = std::get_if<Bullet>(&block); b && (b->depth < 0 || b->depth > 3 || b->text.empty())) {
            return false;
        }
        if (auto* n = std::get_if<Numbered>(&block);
            n && (n->depth < 0 || n->depth > 3 || n->text.empty() || !isDigits(n->number))) {
            return false;
        }
    }
    return true;
}

// Long runs that would hurt a recursive or quadratic reader.
std::vector<std::string> pathological() {
    // Each input is 50,000 to 100,000 repeats of one opener or line break.
    return {std::string(100000, '('),
            std::string(100000, '`'),
            "$(" + std::string(50000, '('),
            std::string(50000, '"'),
            "cat <<EOF\n" + std::string(100000, '\n'),
            std::string(100000, '>'),
            std::string(50000, '#') + " x",
            "```\n" + std::string(100000, '\n')};
}

} // namespace

// Without a parsable time, atof gives 0 and the timed loop runs no inputs; without a seed, one
// comes from std::random_device.
int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "shell" && mode != "plan") {
        std::fprintf(stderr, "usage: %s <shell|plan> [seconds=60] [seed]\n", argv[0]);
        return 2;
    }
    double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : std::random_device{}();
    std::mt19937_64 rng(seed);
    Check check = mode == "shell" ? Check(checkShell) : Check(checkPlan);
    std::vector<std::string> corpus = mode == "shell" ? kShellSeeds : kPlanSeeds;

    // These run once, before any random input, and draw nothing from the generator.
    for (const auto& input : pathological()) {
        if (!check(input)) {
            std::fprintf(stderr, "invariant broken by a pathological input of %zu bytes\n", input.size());
            return 1;
        }
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::uint64_t runs = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string input = mutate(corpus[rng() % corpus.size()], corpus, rng);
        if (!check(input)) {
            // Only rng draws decide inputs, so rerunning with the printed seed reaches the same
            // input at the same run number.
            std::fprintf(stderr, "invariant broken (seed %llu, run %llu) by:\n",
                         static_cast<unsigned long long>(seed), static_cast<unsigned long long>(runs));
            std::fwrite(input.data(), 1, input.size(), stderr);
            std::fputc('\n', stderr);
            return 1;
        }
        // The input is moved in only here, after its last use.
        if (corpus.size() < 2000 && rng() % 16 == 0) {
            corpus.push_back(std::move(input));
        }
        ++runs;
    }
    std::printf("%s: %llu inputs, seed %llu, no faults\n", mode.c_str(),
                static_cast<unsigned long long>(runs), static_cast<unsigned long long>(seed));
    return 0;
}
