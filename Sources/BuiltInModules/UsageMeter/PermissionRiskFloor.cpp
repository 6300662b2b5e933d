/*
 * Finds the most serious of a few risky effects in a shell command without running it. assess
 * lower-cases the command, splits it into segments with ShellSegments::split, and gives each
 * segment to read. read skips leading assignments, keywords and wrappers to reach the command
 * name, then runs the rm, git, disk-write or nested-shell check for it. Every check appends to one
 * shared Reading, which also holds the normalised project folder and whether any word named a
 * database client; that flag later turns on a text search for dropped tables. The first finding of
 * the highest level is returned, or nothing when no rule matched.
 */
#include "BuiltInModules/UsageMeter/PermissionRiskFloor.h"

#include "BuiltInModules/Strings.h"
#include "BuiltInModules/UsageMeter/ShellSegments.h"
#include "KestovarCore/Utf8.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <unordered_set>

namespace PermissionRiskFloor {
namespace {

using Risk = PermissionHint::Risk;
using Words = std::vector<std::string>;
using WordSet = std::unordered_set<std::string_view>;

// Scripts are followed through at most this many nested shells.
constexpr int kMaxShellDepth = 3;

// read skips these before the command name, so the segment "if rm -rf x" still reaches rm.
const WordSet& keywords() {
    static const WordSet set{"if", "then", "else", "elif", "do", "while", "until", "!", "{"};
    return set;
}

// read skips each wrapper and any "-" words right after it, so "sudo rm -rf x" is judged as rm and
// also flagged for sudo.
const WordSet& wrappers() {
    static const WordSet set{"sudo", "env", "command", "builtin", "exec", "nohup", "time", "xargs"};
    return set;
}

const WordSet& shells() {
    static const WordSet set{"sh", "bash", "zsh", "dash", "ksh"};
    return set;
}

// Matched against the last path component of every word in a segment, so "/usr/bin/psql" counts,
// and so does an argument such as "echo psql".
const WordSet& databaseClients() {
    static const WordSet set{"psql",       "pgcli",   "mysql",
                             "mycli",      "mariadb", "sqlite3",
                             "litecli",    "sqlcmd",  "clickhouse-client",
                             "clickhouse", "duckdb",  "usql",
                             "cqlsh",      "snowsql", "cockroach",
                             "bq"};
    return set;
}

// These take the next word as their value, so git skips two words for each: "-c a=b push" reaches
// "push", while "--git-dir=x" takes one word.
const WordSet& gitValueOptions() {
    static const WordSet set{"-c", "--git-dir", "--work-tree", "--namespace", "--config-env"};
    return set;
}

// TMPDIR is read once, on the first call, and later changes to the environment are not seen.
const std::vector<std::string>& cachedTemporaryDirectories() {
    static const std::vector<std::string> directories = [] {
        const char* tmpdir = std::getenv("TMPDIR");
        return temporaryDirectories(tmpdir ? std::optional<std::string_view>(tmpdir) : std::nullopt);
    }();
    return directories;
}

// Shared by every read call for one command, nested shells included; findings keep the order they
// were found in, and sawDatabaseClient stays true once any segment sets it.
struct Reading {
    std::optional<std::string> projectFolder;
    std::vector<PermissionRiskAssessment> findings;
    bool sawDatabaseClient = false;

    // `reason` is looked up in the interface language when the finding is added.
    void add(Risk level, std::string reason) { findings.push_back({level, std::move(reason)}); }
};

// Invalid UTF-8 is repaired first so ICU gets valid input; if ICU reports an error, the repaired
// text comes back in its original case.
std::string lowercased(std::string_view text) {
    std::string valid = Utf8::repair(text);
    std::string result;
    icu::StringByteSink<std::string> sink(&result, static_cast<int32_t>(valid.size()));
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, valid, sink, nullptr, status);
    return U_SUCCESS(status) ? result : valid;
}

bool isWhitespace(UChar32 c) {
    return u_isUWhiteSpace(c);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool isShortOption(std::string_view word) {
    return startsWith(word, "-") && !startsWith(word, "--");
}

std::string_view lastPathComponent(std::string_view word) {
    auto slash = word.rfind('/');
    return slash == std::string_view::npos ? word : word.substr(slash + 1);
}

bool isAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A non-empty name of ASCII letters, digits and "_" that does not start with a digit: "foo=bar"
// and "path=" are assignments, while "=x", "1a=b" and "a-b=c" are not.
bool isAssignment(std::string_view word) {
    auto equals = word.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return false;
    }
    std::string_view name = word.substr(0, equals);
    if (name[0] >= '0' && name[0] <= '9') {
        return false;
    }
    for (char c : name) {
        if (!isAsciiAlpha(c) && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

// A lower-cased absolute path without trailing "/"; nothing for "/" alone.
std::optional<std::string> normalisedFolder(std::string_view path) {
    // Callers lower-case the path first. "/a/b//" becomes "/a/b", a relative path gives nothing,
    // and "/" or "///" give nothing, so a root project folder leaves projectFolder empty.
    if (!startsWith(path, "/")) {
        return std::nullopt;
    }
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    if (path.size() <= 1) {
        return std::nullopt;
    }
    return std::string(path);
}

std::optional<std::string> folder(std::optional<std::string_view> directory) {
    if (!directory) {
        return std::nullopt;
    }
    return normalisedFolder(lowercased(*directory));
}

// True when ".ssh" is bounded on both sides by the word's ends or by scalars that are not letters,
// marks, numbers, "-" or "_": "~/.ssh/id_rsa" matches, but ".sshd" and "foo.ssh" do not.
bool touchesSSHKeys(std::string_view word) {
    if (word.find(".ssh") == std::string_view::npos) {
        return false;
    }
    const std::vector<char32_t> scalars = Utf8::scalars(word);
    // A word holding any whitespace scalar, such as a quoted sentence, never matches.
    if (std::ranges::any_of(scalars, [](char32_t c) { return isWhitespace(static_cast<UChar32>(c)); })) {
        return false;
    }
    auto isWordScalar = [](char32_t c) {
        return c == '-' || c == '_' || (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
    };
    static constexpr char32_t kNeedle[] = {'.', 's', 's', 'h'};
    for (std::size_t i = 0; i + 4 <= scalars.size(); ++i) {
        if (!std::equal(std::begin(kNeedle), std::end(kNeedle),
                        scalars.begin() + static_cast<std::ptrdiff_t>(i))) {
            continue;
        }
        bool clearBefore = i == 0 || !isWordScalar(scalars[i - 1]);
        bool clearAfter = i + 4 == scalars.size() || !isWordScalar(scalars[i + 4]);
        if (clearBefore && clearAfter) {
            return true;
        }
    }
    return false;
}

// True when any "/"-separated component is exactly "..": "a/../b" and "foo/.." match, "..foo" does
// not.
bool hasParentComponent(std::string_view path) {
    while (!path.empty()) {
        auto slash = path.find('/');
        if (path.substr(0, slash) == "..") {
            return true;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return false;
}

// Home-relative paths and any ".." component count as outside, and other relative paths as inside.
// The prefixes are lower-case because the whole command is. With project "/users/a/proj",
// "/users/a/proj/x" is inside; "/users/a/proj2" and "/tmp" itself are outside; "/tmp/x" is inside.
bool reachesOutside(std::string_view path, const std::optional<std::string>& projectFolder) {
    if (startsWith(path, "~") || startsWith(path, "$home") || startsWith(path, "${home}")) {
        return true;
    }
    if (hasParentComponent(path)) {
        return true;
    }
    if (!startsWith(path, "/")) {
        return false;
    }
    // "/tmp/" names the temporary folder itself, as "/tmp" does.
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    if (projectFolder && (path == *projectFolder || startsWith(path, *projectFolder + "/"))) {
        return false;
    }
    for (const auto& temporary : cachedTemporaryDirectories()) {
        if (startsWith(path, temporary + "/")) {
            return false;
        }
    }
    return true;
}

// "--" ends option parsing, and a lone "-" is a path. Among long options only "--recursive"
// counts; any short cluster containing "r" ("-rf", or "-R" once lower-cased) counts wherever it
// appears. Recursion with a path outside the project adds one high finding, otherwise one medium
// finding, even with no paths at all: "rm -rf build" is medium, "rm -rf ~/x" high.
void removal(std::span<const std::string> arguments, Reading& reading) {
    bool parsesOptions = true;
    bool recursive = false;
    std::vector<std::string_view> paths;
    for (const auto& word : arguments) {
        if (parsesOptions && word == "--") {
            parsesOptions = false;
        } else if (parsesOptions && startsWith(word, "--")) {
            recursive = recursive || word == "--recursive";
        } else if (parsesOptions && startsWith(word, "-") && word != "-") {
            recursive = recursive || word.find('r') != std::string::npos;
        } else {
            paths.push_back(word);
        }
    }
    if (!recursive) {
        return;
    }
    for (auto path : paths) {
        if (reachesOutside(path, reading.projectFolder)) {
            reading.add(Risk::high, BuiltInModules::t("Deletes files recursively outside the project"));
            return;
        }
    }
    reading.add(Risk::medium, BuiltInModules::t("Deletes files recursively"));
}

void git(std::span<const std::string> arguments, Reading& reading) {
    std::size_t i = 0;
    while (i < arguments.size() && startsWith(arguments[i], "-")) {
        i += gitValueOptions().contains(arguments[i]) ? 2 : 1;
    }
    if (i >= arguments.size()) {
        return;
    }
    std::string_view subcommand = arguments[i];
    auto rest = arguments.subspan(i + 1);
    auto restHas = [&](auto test) { return std::any_of(rest.begin(), rest.end(), test); };
    auto shortOptionWith = [&](char letter) {
        return restHas(
            [&](const std::string& w) { return isShortOption(w) && w.find(letter) != std::string::npos; });
    };
    // Forced means an exact "--force" or any short cluster with "f" after the subcommand, so
    // "--force-with-lease" falls through to the medium branch.
    bool forced = restHas([](const std::string& w) { return w == "--force"; }) || shortOptionWith('f');

    if (subcommand == "push") {
        if (forced) {
            reading.add(Risk::high, BuiltInModules::t("Force-pushes over the remote branch"));
        } else if (restHas([](const std::string& w) { return startsWith(w, "--force-with-lease"); })) {
            reading.add(Risk::medium, BuiltInModules::t("Force-pushes only if the remote has not moved"));
        }
    } else if (subcommand == "reset") {
        if (restHas([](const std::string& w) { return w == "--hard"; })) {
            reading.add(Risk::high, BuiltInModules::t("Discards uncommitted changes"));
        }
    } else if (subcommand == "clean") {
        // A dry run cancels the finding: "git clean -fd" is high, "git clean -fn" adds nothing.
        bool dryRun = restHas([](const std::string& w) { return w == "--dry-run"; }) || shortOptionWith('n');
        if (forced && !dryRun) {
            reading.add(Risk::high, BuiltInModules::t("Discards uncommitted changes"));
        }
    }
}

// The script is the word after the first short cluster containing "c" ("-c", "-lc"). If that
// cluster is the last word, the result is nothing.
std::optional<std::string> shellScript(std::span<const std::string> arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (isShortOption(arguments[i]) && arguments[i].find('c') != std::string::npos) {
            if (i + 1 < arguments.size()) {
                return arguments[i + 1];
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// True for any name starting with "mkfs" ("mkfs.ext4"), or for dd with an "of=/dev/..." target
// other than null, stdout or stderr.
bool writesToDisk(std::string_view name, std::span<const std::string> arguments) {
    if (startsWith(name, "mkfs")) {
        return true;
    }
    if (name != "dd") {
        return false;
    }
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& w) {
        return startsWith(w, "of=/dev/") && w != "of=/dev/null" && w != "of=/dev/stdout" &&
               w != "of=/dev/stderr";
    });
}

void read(const Words& segment, int depth, Reading& reading) {
    // Any word, not only the command name, sets the flag; assess searches for the drop once all
    // segments are read.
    for (const auto& word : segment) {
        if (databaseClients().contains(lastPathComponent(word))) {
            reading.sawDatabaseClient = true;
            break;
        }
    }

    std::size_t i = 0;
    while (i < segment.size()) {
        std::string_view component = lastPathComponent(segment[i]);
        if (isAssignment(segment[i]) || keywords().contains(component)) {
            ++i;
        } else if (wrappers().contains(component)) {
            if (component == "sudo") {
                reading.add(Risk::high, BuiltInModules::t("Runs with administrator rights"));
            }
            ++i;
            while (i < segment.size() && startsWith(segment[i], "-")) {
                ++i;
            }
        } else {
            break;
        }
    }

    if (i < segment.size()) {
        std::string_view name = lastPathComponent(segment[i]);
        auto arguments = std::span<const std::string>(segment).subspan(i + 1);
        if (name == "rm") {
            removal(arguments, reading);
        } else if (name == "git") {
            git(arguments, reading);
        } else if (writesToDisk(name, arguments)) {
            reading.add(Risk::high, BuiltInModules::t("Writes directly to a disk"));
        } else if (shells().contains(name) && depth < kMaxShellDepth) {
            if (auto script = shellScript(arguments)) {
                for (const auto& nested : ShellSegments::split(*script)) {
                    read(nested, depth + 1, reading);
                }
            }
        }
    }

    // Runs on every word, whatever the command, so "cat ~/.ssh/config" is flagged.
    if (std::any_of(segment.begin(), segment.end(), [](const std::string& w) { return touchesSSHKeys(w); })) {
        reading.add(Risk::high, BuiltInModules::t("Touches your SSH keys"));
    }
}

// The command's words joined by single spaces, quotes and all.
std::string collapsedWhitespace(std::string_view text) {
    // Runs of Unicode whitespace, tabs and newlines included, become one space and the ends are
    // trimmed, so "drop\n\ttable" matches the search in assess; other scalars keep their original
    // bytes.
    std::string result;
    std::string piece;
    auto endPiece = [&] {
        if (!piece.empty()) {
            if (!result.empty()) {
                result.push_back(' ');
            }
            result += piece;
            piece.clear();
        }
    };
    for (const Utf8::ScalarSpan& span : Utf8::scalarSpans(text)) {
        if (isWhitespace(static_cast<UChar32>(span.scalar))) {
            endPiece();
        } else {
            piece.append(text.substr(span.offset, span.length));
        }
    }
    endPiece();
    return result;
}

} // namespace

std::vector<std::string> temporaryDirectories(std::optional<std::string_view> tmpdir) {
    std::vector<std::string> directories;
    // Without TMPDIR, "/tmp" appears twice, which only repeats a prefix test; a relative or "/"
    // TMPDIR is dropped by normalisedFolder.
    for (std::string_view candidate : {std::string_view("/tmp"), std::string_view("/private/tmp"),
                                       tmpdir.value_or(std::string_view("/tmp"))}) {
        if (auto normalised = normalisedFolder(lowercased(candidate))) {
            directories.push_back(std::move(*normalised));
        }
    }
    return directories;
}

std::optional<PermissionRiskAssessment> assess(std::string_view command,
                                               std::optional<std::string_view> projectDirectory) {
    // All rules match lower-case text, so "RM -RF" and "Drop Table" are caught too.
    std::string lowered = lowercased(command);
    Reading reading;
    reading.projectFolder = folder(projectDirectory);
    for (const auto& segment : ShellSegments::split(lowered)) {
        read(segment, 0, reading);
    }
    if (reading.sawDatabaseClient) {
        std::string collapsed = collapsedWhitespace(lowered);
        if (collapsed.find("drop table") != std::string::npos ||
            collapsed.find("drop database") != std::string::npos) {
            reading.add(Risk::high, BuiltInModules::t("Drops database data"));
        }
    }
    // A later finding replaces the one kept only when its level compares greater, so the first
    // finding of the strongest level supplies the reason.
    std::optional<PermissionRiskAssessment> strongest;
    for (auto& finding : reading.findings) {
        if (!strongest || finding.level > strongest->level) {
            strongest = std::move(finding);
        }
    }
    return strongest;
}

} // namespace PermissionRiskFloor
