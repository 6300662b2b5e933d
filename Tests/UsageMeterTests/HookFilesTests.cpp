/*
 * Tests HookFiles, which keeps a hook token file and an endpoint file in a ".kestovar" folder
 * under HOME. Each test gets a fresh TemporaryFolder as HOME through an XdgPaths environment
 * lookup, and the fixture builds HookFiles from those paths. The token tests cover creation,
 * reuse, permission tightening, and replacement of blank, oversized or symlinked files. The
 * endpoint tests cover publishing a URL for a port, withdrawing it, and replacing a symlink
 * instead of writing through it. HookToken::matches is checked on its own.
 */
#include "BuiltInModules/UsageMeter/HookFiles.h"
#include "KestovarCore/XdgPaths.h"

#include "../KestovarCoreTests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

class HookFilesTests : public ::testing::Test {
protected:
    // Declared before paths and files because members initialise in declaration order and both of
    // them read home.
    TemporaryFolder home;
    // The lookup answers only HOME and reports every other variable as unset, so the folder
    // depends on HOME alone.
    XdgPaths paths{[this](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME")
            return home.path().string();
        return std::nullopt;
    }};
    HookFiles files = HookFiles::inHome(paths);
};

} // namespace

TEST_F(HookFilesTests, FolderIsKestovarInHome) {
    EXPECT_EQ(files.tokenFile(), home / ".kestovar/hook-token");
    EXPECT_EQ(files.endpointFile(), home / ".kestovar/hook-endpoint");
}

TEST_F(HookFilesTests, NewTokenIsPrivateFromTheStart) {
    // With umask 0 no permission bits are masked off, so the 0600 and 0700 checked below must come
    // from the modes the code itself chooses.
    ScopedUmask open(0);
    const auto token = files.loadOrCreateToken();
    // The expected form is an upper-case version 4 UUID: 36 characters, with "4" leading the third
    // group and 8, 9, A or B leading the fourth.
    EXPECT_TRUE(std::regex_match(
        token, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << token;
    EXPECT_EQ(TemporaryFolder::read(files.tokenFile()), token);
    EXPECT_EQ(TemporaryFolder::mode(files.tokenFile()), 0600u);
    EXPECT_EQ(TemporaryFolder::mode(files.folder()), 0700u);
    // A second call must read the stored token back rather than create a new one.
    EXPECT_EQ(files.loadOrCreateToken(), token);
}

// Only the returned token is trimmed; the file bytes stay as written. The file mode still drops
// from 0644 to 0600 and the folder mode from 0755 to 0700.
TEST_F(HookFilesTests, ExistingTokenIsTrimmedKeptAndTightened) {
    std::filesystem::create_directory(files.folder());
    ::chmod(files.folder().c_str(), 0755);
    TemporaryFolder::put(files.tokenFile(), "  \tmy-token\r\n\n", 0644);
    EXPECT_EQ(files.loadOrCreateToken(), "my-token");
    EXPECT_EQ(TemporaryFolder::read(files.tokenFile()), "  \tmy-token\r\n\n");
    EXPECT_EQ(TemporaryFolder::mode(files.tokenFile()), 0600u);
    EXPECT_EQ(TemporaryFolder::mode(files.folder()), 0700u);
}

TEST_F(HookFilesTests, BlankTokenFileIsReplaced) {
    // Both an empty file and a whitespace-only file count as blank. 36 is the length of a
    // generated token.
    for (const std::string blank : {"", " \n\t\r\n"}) {
        std::filesystem::create_directories(files.folder());
        TemporaryFolder::put(files.tokenFile(), blank, 0644);
        const auto token = files.loadOrCreateToken();
        EXPECT_EQ(token.size(), 36u);
        EXPECT_EQ(TemporaryFolder::read(files.tokenFile()), token);
        EXPECT_EQ(TemporaryFolder::mode(files.tokenFile()), 0600u);
    }
}

TEST_F(HookFilesTests, OversizedTokenFileIsReplaced) {
    std::filesystem::create_directories(files.folder());
    // 64 KiB plus one byte; a file this large is not taken as the token and is overwritten with a
    // new one.
    TemporaryFolder::put(files.tokenFile(), std::string(64 * 1024 + 1, 'A'), 0600);
    const auto token = files.loadOrCreateToken();
    EXPECT_EQ(token.size(), 36u);
    EXPECT_EQ(TemporaryFolder::read(files.tokenFile()), token);
}

// The link is replaced by a regular file holding a new token, and the file it pointed to keeps its
// content.
TEST_F(HookFilesTests, SymlinkedTokenIsNotFollowed) {
    std::filesystem::create_directories(files.folder());
    TemporaryFolder::put(home / "elsewhere", "foreign-token", 0644);
    std::filesystem::create_symlink(home / "elsewhere", files.tokenFile());
    const auto token = files.loadOrCreateToken();
    EXPECT_NE(token, "foreign-token");
    EXPECT_FALSE(std::filesystem::is_symlink(files.tokenFile()));
    EXPECT_EQ(TemporaryFolder::read(home / "elsewhere"), "foreign-token");
}

TEST_F(HookFilesTests, UnwritableFolderStillGivesATokenForThisRun) {
    // The folder's parent is a regular file, so the folder cannot be created; a usable token must
    // still come back for the current process.
    HookFiles blocked(home / "file-not-folder" / ".kestovar");
    TemporaryFolder::put(home / "file-not-folder", "x", 0600);
    EXPECT_EQ(blocked.loadOrCreateToken().size(), 36u);
}

// 100 draws with no repeats.
TEST_F(HookFilesTests, RandomTokensDiffer) {
    std::set<std::string> tokens;
    for (int i = 0; i < 100; ++i)
        tokens.insert(HookFiles::randomToken());
    EXPECT_EQ(tokens.size(), 100u);
}

// The stale URL and its trailing newline are overwritten, with no newline in the new content.
// Withdrawing removes the file, and a second withdraw on the missing file must not fail.
TEST_F(HookFilesTests, EndpointReplacesAStaleFile) {
    std::filesystem::create_directories(files.folder());
    TemporaryFolder::put(files.endpointFile(), "http://127.0.0.1:1/event\n", 0644);
    ASSERT_TRUE(files.publishEndpoint(54321));
    EXPECT_EQ(TemporaryFolder::read(files.endpointFile()), "http://127.0.0.1:54321/event");
    files.withdrawEndpoint();
    EXPECT_FALSE(std::filesystem::exists(files.endpointFile()));
    files.withdrawEndpoint();
}

TEST_F(HookFilesTests, EndpointSymlinkIsReplacedNotFollowed) {
    std::filesystem::create_directories(files.folder());
    TemporaryFolder::put(home / "target", "keep", 0644);
    std::filesystem::create_symlink(home / "target", files.endpointFile());
    ASSERT_TRUE(files.publishEndpoint(8080));
    EXPECT_FALSE(std::filesystem::is_symlink(files.endpointFile()));
    EXPECT_EQ(TemporaryFolder::read(home / "target"), "keep");
}

// A directory occupies the endpoint path, so the write cannot happen and publishEndpoint must
// report false.
TEST_F(HookFilesTests, PublishThatCannotWriteFails) {
    std::filesystem::create_directories(files.endpointFile() / "inside");
    EXPECT_FALSE(files.publishEndpoint(9000));
}

// The comparison is exact, case-sensitive and length-sensitive. An empty expected token never
// matches, not even an empty offered one, and an absent offered value never matches.
TEST(HookTokenTests, Matching) {
    EXPECT_TRUE(HookToken::matches("ABC-123", std::string("ABC-123")));
    EXPECT_FALSE(HookToken::matches("ABC-123", std::string("abc-123")));
    EXPECT_FALSE(HookToken::matches("ABC-123", std::string("ABC-12")));
    EXPECT_FALSE(HookToken::matches("ABC-123", std::string("ABC-1234")));
    EXPECT_FALSE(HookToken::matches("ABC-123", std::nullopt));
    EXPECT_FALSE(HookToken::matches("", std::string("")));
    EXPECT_FALSE(HookToken::matches("", std::nullopt));
}
