/*
 * Tests PermissionRiskFloor::assess, which scans a shell command, optionally given a project
 * folder, and returns the strongest risk found with a localized reason, or none. Cases built by
 * none, high and medium pair a command with the expected PermissionRiskAssessment, and each
 * parameterized test runs with English set, because reasons are compared as translated text. The
 * suites cover recursive removal judged against the project and temporary folders, git
 * force-pushes, resets and cleans, and sudo. They also cover disk writes, SSH keys and database
 * drops, plus how nesting in shells, substitutions and wrappers is followed. Separate tests cover
 * other languages and the temporary folder list.
 */
#include "BuiltInModules/UsageMeter/PermissionRiskFloor.h"
#include "KestovarCore/Localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using Risk = PermissionHint::Risk;

// English reason texts; the assessment must return exactly these strings while English is
// selected.
constexpr const char* kOutside = "Deletes files recursively outside the project";
constexpr const char* kRemoval = "Deletes files recursively";
constexpr const char* kSudo = "Runs with administrator rights";
constexpr const char* kForce = "Force-pushes over the remote branch";
constexpr const char* kLease = "Force-pushes only if the remote has not moved";
constexpr const char* kDiscards = "Discards uncommitted changes";
constexpr const char* kDisk = "Writes directly to a disk";
constexpr const char* kSSH = "Touches your SSH keys";
constexpr const char* kDrops = "Drops database data";

// project is optional; floor is std::nullopt when no risk is expected.
struct FloorCase {
    const char* name;
    std::string command;
    std::optional<std::string> project;
    std::optional<PermissionRiskAssessment> floor;
};

void PrintTo(const FloorCase& c, std::ostream* os) {
    *os << c.name;
}

// Case builders; project defaults to no project folder.
FloorCase none(const char* name, std::string command, std::optional<std::string> project = std::nullopt) {
    return {name, std::move(command), std::move(project), std::nullopt};
}

FloorCase high(const char* name, std::string command, const char* reason,
               std::optional<std::string> project = std::nullopt) {
    return {name, std::move(command), std::move(project), PermissionRiskAssessment{Risk::high, reason}};
}

FloorCase medium(const char* name, std::string command, const char* reason,
                 std::optional<std::string> project = std::nullopt) {
    return {name, std::move(command), std::move(project), PermissionRiskAssessment{Risk::medium, reason}};
}

// `script` run by `levels` nested "sh -c", quoted the way a shell needs it.
std::string nestedShells(std::string script, int levels) {
    // Each level wraps the script in single quotes and writes every inner quote as '\'' (close,
    // escaped quote, reopen). For example, "a'b" at one level becomes sh -c 'a'\''b'.
    for (int i = 0; i < levels; ++i) {
        std::string quoted = "'";
        for (char c : script) {
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        script = "sh -c " + quoted + "'";
    }
    return script;
}

// Reasons come in the interface language; these tables hold the English keys.
class EnglishInterface {
public:
    // Construction selects English, and destruction calls Localization::use(std::nullopt), so the
    // setting is reset at the end of each test.
    EnglishInterface() { Localization::use(AppLanguage::english); }
    ~EnglishInterface() { Localization::use(std::nullopt); }
};

class PermissionRiskFloorTests : public testing::TestWithParam<FloorCase> {
    // A member of the fixture, so English is set before each parameterized test body runs and is
    // reset after it.
    EnglishInterface m_english;
};

TEST_P(PermissionRiskFloorTests, GivesTheStrongestFinding) {
    const auto& c = GetParam();
    // The view points into the case held by GetParam, which outlives the call.
    auto project = c.project ? std::optional<std::string_view>(*c.project) : std::nullopt;
    EXPECT_EQ(PermissionRiskFloor::assess(c.command, project), c.floor);
}

// A recursive rm (-r, -R or --recursive, with the command in any case) is medium when its paths
// stay inside the project or below a temporary folder, or when it names no path. It is high when a
// path leaves them: another folder, a name that only shares a prefix with the project, the
// temporary folder itself, home through ~ or $HOME, a ".." that climbs out, or "/". Paths compare
// case-blind and without trailing slashes, and "--" ends the options. A project of "/" counts as
// no project.
INSTANTIATE_TEST_SUITE_P(
    Removal, PermissionRiskFloorTests,
    testing::Values(
        none("PlainListing", "ls -la"), none("NotRecursive", "rm file.txt"),
        none("OptionsEndBeforeDashWord", "rm -- -rf"),
        medium("RelativePath", "rm -rf build", kRemoval, "/Users/Me/Proj"),
        medium("NoPathAtAll", "rm -r", kRemoval), medium("LongOption", "rm --recursive x", kRemoval),
        medium("UpperCaseOptionLowered", "rm -R x", kRemoval),
        medium("BelowProject", "rm -rf /users/me/proj/build", kRemoval, "/Users/Me/Proj/"),
        medium("ProjectItselfCaseBlind", "RM -RF /Users/Me/Proj", kRemoval, "/Users/Me/Proj/"),
        high("OtherFolder", "rm -rf /Users/Me/Other", kOutside, "/Users/Me/Proj/"),
        high("ProjectPrefixIsNotTheProject", "rm -rf /users/me/project2", kOutside, "/users/me/proj"),
        high("RootProjectCountsAsNone", "rm -rf /etc/x", kOutside, "/"),
        medium("BelowTemporaryFolder", "rm -rf /tmp/cache", kRemoval),
        medium("BelowPrivateTemporaryFolder", "rm -rf /private/tmp/x", kRemoval),
        high("TemporaryFolderItself", "rm -rf /tmp", kOutside),
        high("TemporaryFolderWithTrailingSlash", "rm -rf /tmp//", kOutside),
        high("TemporaryNamePrefix", "rm -rf /tmpfoo", kOutside),
        high("HomeTilde", "rm -rf ~/Downloads", kOutside), high("HomeVariable", "rm -rf $HOME/x", kOutside),
        high("HomeVariableInBraces", "rm -rf \"${HOME}\"/x", kOutside),
        high("ParentComponent", "rm -rf build/../../x", kOutside, "/p"),
        high("FirstOutsidePathDecides", "rm -rf build ../x", kOutside),
        high("Root", "rm -rf /", kOutside, "/p")),
    [](const auto& info) { return info.param.name; });

// -f or --force on push is high, even after env, variable assignments, or value-taking options
// such as -C. --force-with-lease alone is medium and gives way to --force. reset --hard is high,
// and so is clean with -f, unless clean also has -n or --dry-run.
INSTANTIATE_TEST_SUITE_P(
    Git, PermissionRiskFloorTests,
    testing::Values(none("PlainPush", "git push origin main"),
                    high("ShortForceAfterWrappersAndAssignment", "env FOO=1 git push -f origin main", kForce),
                    high("LongForce", "git push --force", kForce),
                    medium("LeaseOnly", "git push --force-with-lease", kLease),
                    medium("LeaseWithRef", "git push --force-with-lease=main:abc origin", kLease),
                    high("LeaseAndForce", "git push --force-with-lease --force", kForce),
                    high("ValueOptionSkipped", "git -C repo push --force", kForce),
                    high("ResetHard", "git reset --hard HEAD~1", kDiscards),
                    none("ResetSoft", "git reset --soft HEAD~1"),
                    high("ForcedClean", "git clean -fdx", kDiscards),
                    none("CleanDryRunShort", "git clean -fdn"),
                    none("CleanDryRunLong", "git clean -f --dry-run"), none("CleanNotForced", "git clean -d"),
                    none("OptionsOnly", "git --version")),
    [](const auto& info) { return info.param.name; });

// sudo is high whether named directly or by path, including inside $(...), and it wins over a
// later medium. dd writing to a device other than /dev/null is high, and so are mkfs and a path
// into a .ssh folder. A DROP TABLE or DROP DATABASE counts only with a database client in the
// command; it matches case-blind, across runs of spaces, across newlines and inside here-document
// bodies.
INSTANTIATE_TEST_SUITE_P(Sensitive, PermissionRiskFloorTests,
                         testing::Values(high("SudoBeatsLaterMedium", "sudo rm -rf build", kSudo),
                                         high("SudoByPathInSubstitution", "x=$(/usr/bin/sudo reboot)", kSudo),
                                         high("DiskWrite", "dd if=a.img of=/dev/disk4", kDisk),
                                         high("MakeFilesystem", "mkfs.ext4 /dev/sdb1", kDisk),
                                         none("DiskNull", "dd if=x of=/dev/null"),
                                         high("SSHKeyFile", "cat ~/.ssh/id_ed25519", kSSH),
                                         high("SSHFolderInAnyWord", "cp key /home/x/.ssh", kSSH),
                                         none("SSHDaemonConfig", "cat ~/.sshd_config"),
                                         none("SSHInsideName", "echo my.ssh a-.ssh"),
                                         none("SSHWithSpaceInQuotes", "cat '~/.ssh key'"),
                                         high("DatabaseDropInQuotes", "psql -c 'DROP   TABLE users'", kDrops),
                                         high("DatabaseDropAcrossLines",
                                              "/usr/bin/mysql -e \"drop\n database shop\"", kDrops),
                                         high("DatabaseDropInHereDocument",
                                              "sqlite3 app.db <<EOF\nDROP TABLE users;\nEOF", kDrops),
                                         none("DropWithoutDatabaseClient", "echo drop table"),
                                         none("DatabaseClientWithoutDrop", "psql -c 'select 1'")),
                         [](const auto& info) { return info.param.name; });

// Scripts after -c, also inside a combined option like -lc, are read through three levels of sh -c
// but not a fourth. $(...) and backquotes are scanned, and shell keywords and wrappers such as
// nohup and time -p are skipped. With exec -a, though, the option's value is taken as the command.
// Here-document bodies and eval arguments are not read. A high beats an earlier medium, and of two
// highs the first gives the reason.
INSTANTIATE_TEST_SUITE_P(Nesting, PermissionRiskFloorTests,
                         testing::Values(high("ShellScript", "bash -c 'rm -rf ~'", kOutside),
                                         high("CombinedShellOption", "bash -lc 'git push -f'", kForce),
                                         high("ThreeNestedShellsAreRead", nestedShells("rm -rf ~", 3),
                                              kOutside),
                                         none("FourthNestedShellIsNotRead", nestedShells("rm -rf ~", 4)),
                                         high("Substitution", "echo $(rm -rf ~)", kOutside),
                                         high("Backquotes", "echo `git reset --hard`", kDiscards),
                                         high("KeywordsSkipped", "if true; then rm -rf ~; fi", kOutside),
                                         high("WrapperOptionsSkipped", "nohup time -p rm -rf ~", kOutside),
                                         none("WrapperOptionValueBecomesTheCommand", "exec -a name rm -rf ~"),
                                         none("HereDocumentBodyIsNotACommand", "cat <<EOF\nrm -rf ~\nEOF"),
                                         none("EvalIsNotFollowed", "eval 'rm -rf ~'"),
                                         high("HighBeatsEarlierMedium", "rm -rf build; git push -f", kForce),
                                         high("FirstOfTwoHighs", "git push -f && sudo ls", kForce)),
                         [](const auto& info) { return info.param.name; });

// The holder resets the language at the end of the scope. The Spanish and Portuguese texts show
// that the reason follows the language passed to Localization::use at assessment time.
TEST(PermissionRiskFloorTests, ReasonsComeInTheInterfaceLanguage) {
    EnglishInterface restore;
    Localization::use(AppLanguage::spanish);
    EXPECT_EQ(PermissionRiskFloor::assess("rm -rf build", std::nullopt),
              (PermissionRiskAssessment{Risk::medium, "Borra archivos de forma recursiva"}));
    Localization::use(AppLanguage::portuguese);
    EXPECT_EQ(PermissionRiskFloor::assess("git push --force", std::nullopt),
              (PermissionRiskAssessment{Risk::high, "Sobrescreve o branch remoto com um push forçado"}));
}

// The list always starts with /tmp and /private/tmp. An absolute argument is lower-cased, stripped
// of trailing slashes and appended, even when it repeats /tmp, while a relative, root-only or
// empty argument adds nothing.
TEST(PermissionRiskFloorTests, TemporaryDirectoriesAreNormalised) {
    using List = std::vector<std::string>;
    EXPECT_EQ(PermissionRiskFloor::temporaryDirectories(std::nullopt),
              (List{"/tmp", "/private/tmp", "/tmp"}));
    EXPECT_EQ(PermissionRiskFloor::temporaryDirectories("/VAR/Folders/xy/T//"),
              (List{"/tmp", "/private/tmp", "/var/folders/xy/t"}));
    EXPECT_EQ(PermissionRiskFloor::temporaryDirectories("relative/tmp"), (List{"/tmp", "/private/tmp"}));
    EXPECT_EQ(PermissionRiskFloor::temporaryDirectories("///"), (List{"/tmp", "/private/tmp"}));
    EXPECT_EQ(PermissionRiskFloor::temporaryDirectories(""), (List{"/tmp", "/private/tmp"}));
}

// The temporary folders are read once per process, so this runs in a child.
TEST(PermissionRiskFloorDeathTest, TemporaryFolderComesFromTheEnvironment) {
    // The folders are read once per process, so TMPDIR set here affects only this forked child.
    // "/Scratch/Tmp/" normalises to "/scratch/tmp", making a path below it medium and the folder
    // itself high. _Exit skips static destructors and atexit handlers, so the exit code carries
    // only the child's verdict.
    EXPECT_EXIT(
        {
            setenv("TMPDIR", "/Scratch/Tmp/", 1);
            auto below = PermissionRiskFloor::assess("rm -rf /scratch/tmp/x", std::nullopt);
            auto itself = PermissionRiskFloor::assess("rm -rf /scratch/tmp", std::nullopt);
            bool ok = below && below->level == Risk::medium && itself && itself->level == Risk::high;
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
