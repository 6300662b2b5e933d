/*
 * Tests SecretFile, which writes files that only their owner can read. Missing folders are created
 * with mode 0700, loose existing folders are tightened to 0700, and the file ends up at 0600. A
 * symlink at the target is replaced rather than followed. The fixture sets umask 0, so every mode
 * the tests see comes from SecretFile itself.
 */
#include "KestovarCore/SecretFile.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

namespace fs = std::filesystem;

class SecretFileTests : public testing::Test {
protected:
    TemporaryFolder folder;
    ScopedUmask umask{0}; // the modes must not depend on a careful umask
};

TEST_F(SecretFileTests, CreatesPrivateFoldersAndFile) {
    auto token = folder / "home" / ".kestovar" / "hook-token";
    ASSERT_TRUE(SecretFile::write(token, "3F2504E0-4F89-41D3-9A0C-0305E82C3301"));
    EXPECT_EQ(TemporaryFolder::read(token), "3F2504E0-4F89-41D3-9A0C-0305E82C3301");
    EXPECT_EQ(TemporaryFolder::mode(token), 0600u);
    EXPECT_EQ(TemporaryFolder::mode(folder / "home" / ".kestovar"), 0700u);
    // Every folder that write created on the way gets 0700, not only the file's direct parent.
    EXPECT_EQ(TemporaryFolder::mode(folder / "home"), 0700u);
}

TEST_F(SecretFileTests, TightensLooseExistingFolderAndFile) {
    fs::create_directory(folder / "state");
    ::chmod((folder / "state").c_str(), 0755);
    TemporaryFolder::put(folder / "state" / "vault.json", "old", 0644);
    // An existing folder at 0755 and a file at 0644 are both tightened by the write.
    ASSERT_TRUE(SecretFile::write(folder / "state" / "vault.json", "new"));
    EXPECT_EQ(TemporaryFolder::mode(folder / "state"), 0700u);
    EXPECT_EQ(TemporaryFolder::mode(folder / "state" / "vault.json"), 0600u);
    EXPECT_EQ(TemporaryFolder::mode(folder.path()), 0700u); // mkdtemp's own mode, untouched
}

TEST_F(SecretFileTests, ReplacesASymlinkInsteadOfFollowingIt) {
    TemporaryFolder::put(folder / "elsewhere", "not a secret", 0644);
    fs::create_symlink("elsewhere", folder / "token");
    ASSERT_TRUE(SecretFile::write(folder / "token", "secret"));
    // The link is replaced by a regular file, and the file it pointed to keeps its old contents.
    EXPECT_FALSE(fs::is_symlink(folder / "token"));
    EXPECT_EQ(TemporaryFolder::read(folder / "elsewhere"), "not a secret");
    EXPECT_EQ(TemporaryFolder::mode(folder / "token"), 0600u);
}

TEST_F(SecretFileTests, FolderThatIsAFileIsAnError) {
    TemporaryFolder::put(folder / "plain", "x", 0644);
    // ensureFolder on a regular file fails with ENOTDIR, and write reports the same code when a
    // folder on its path is a file.
    auto made = SecretFile::ensureFolder(folder / "plain");
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().code, ENOTDIR);
    auto written = SecretFile::write(folder / "plain" / "inner" / "token", "x");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, ENOTDIR);
}

TEST_F(SecretFileTests, TightenRemovesGroupAndOtherAccess) {
    TemporaryFolder::put(folder / "token", "x", 0664);
    ASSERT_TRUE(SecretFile::tighten(folder / "token"));
    EXPECT_EQ(TemporaryFolder::mode(folder / "token"), 0600u);
    // A missing file counts as success for tighten.
    EXPECT_TRUE(SecretFile::tighten(folder / "missing"));
}

} // namespace
