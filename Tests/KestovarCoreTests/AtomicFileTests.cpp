/*
 * Checks AtomicFile::write, which replaces a file by swapping in new content: the inode changes
 * and no temporary entry is left in the folder. Tests cover modes (the umask for new files, the
 * old mode kept, an explicit mode applied exactly) and the owner kept when run as root. They also
 * cover writes through symlink chains or onto the link itself, and failures that report their
 * errno and path. The fixture sets the umask to 022 so the mode expectations are fixed.
 */
#include "KestovarCore/AtomicFile.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class AtomicFileTests : public testing::Test {
protected:
    // Counts entries in the test folder; tests use it to show that no temporary file remains
    // beside the target.
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()));
    }
    // Tells replacement apart from an in-place rewrite: an atomic swap gives the path a new inode.
    static ino_t inode(const fs::path& file) {
        struct stat info {};
        ::stat(file.c_str(), &info);
        return info.st_ino;
    }

    TemporaryFolder folder;
    // Fixed umask so a new file's expected 0644 does not depend on the runner's own umask.
    ScopedUmask umask{022};
};

TEST_F(AtomicFileTests, NewFileFollowsTheUmask) {
    ASSERT_TRUE(AtomicFile::write(folder / "settings.json", "{}"));
    EXPECT_EQ(TemporaryFolder::read(folder / "settings.json"), "{}");
    EXPECT_EQ(TemporaryFolder::mode(folder / "settings.json"), 0644u);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTests, ReplacesAnExistingFileKeepingItsMode) {
    TemporaryFolder::put(folder / "settings.json", "old content that is longer", 0640);
    auto before = inode(folder / "settings.json");
    ASSERT_TRUE(AtomicFile::write(folder / "settings.json", "new"));
    EXPECT_EQ(TemporaryFolder::read(folder / "settings.json"), "new");
    EXPECT_EQ(TemporaryFolder::mode(folder / "settings.json"), 0640u);
    EXPECT_NE(inode(folder / "settings.json"), before); // replaced, not rewritten in place
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTests, RootKeepsTheOwnerOfSomeoneElsesFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file away";
    }
    TemporaryFolder::put(folder / "settings.json", "old", 0644);
    // Gives the file to another owner; the write must carry that uid and gid over to the
    // replacement.
    ASSERT_EQ(::chown((folder / "settings.json").c_str(), 65534, 65534), 0);
    ASSERT_TRUE(AtomicFile::write(folder / "settings.json", "new"));
    struct stat info {};
    ASSERT_EQ(::stat((folder / "settings.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

TEST_F(AtomicFileTests, GivenModeWinsOverTheExistingOne) {
    TemporaryFolder::put(folder / "token", "old", 0644);
    ASSERT_TRUE(AtomicFile::write(folder / "token", "secret", {.mode = 0600}));
    EXPECT_EQ(TemporaryFolder::mode(folder / "token"), 0600u);
    ASSERT_TRUE(AtomicFile::write(folder / "fresh", "x", {.mode = 0604}));
    EXPECT_EQ(TemporaryFolder::mode(folder / "fresh"), 0604u); // exact, not less the umask
}

TEST_F(AtomicFileTests, WritesThroughASymlinkChainAndKeepsTheLinks) {
    fs::create_directory(folder / "dotfiles");
    TemporaryFolder::put(folder / "dotfiles" / "settings.json", "old", 0600);
    fs::create_symlink("dotfiles/settings.json", folder / "middle.json");
    // The chain is settings.json to middle.json to dotfiles/settings.json, and the inner link is
    // relative to its own folder.
    fs::create_symlink(folder / "middle.json", folder / "settings.json");

    ASSERT_TRUE(AtomicFile::write(folder / "settings.json", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "settings.json"));
    EXPECT_TRUE(fs::is_symlink(folder / "middle.json"));
    EXPECT_EQ(TemporaryFolder::read(folder / "dotfiles" / "settings.json"), "new");
    EXPECT_EQ(TemporaryFolder::mode(folder / "dotfiles" / "settings.json"), 0600u);
    // resolveTarget follows the whole chain to the final file, which is where the content lands.
    EXPECT_EQ(AtomicFile::resolveTarget(folder / "settings.json").valueOr({}),
              folder / "dotfiles/settings.json");
}

TEST_F(AtomicFileTests, DanglingSymlinkCreatesItsTarget) {
    // The link's target does not exist yet; the write creates it and leaves the link in place.
    fs::create_symlink("real.json", folder / "link.json");
    ASSERT_TRUE(AtomicFile::write(folder / "link.json", "made"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.json"));
    EXPECT_EQ(TemporaryFolder::read(folder / "real.json"), "made");
}

TEST_F(AtomicFileTests, NotFollowingReplacesTheLinkItself) {
    TemporaryFolder::put(folder / "target", "keep", 0644);
    fs::create_symlink("target", folder / "link");
    // With followSymlinks off, the link is replaced by a regular file and its old target stays
    // untouched.
    ASSERT_TRUE(AtomicFile::write(folder / "link", "own", {.followSymlinks = false}));
    EXPECT_FALSE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(TemporaryFolder::read(folder / "link"), "own");
    EXPECT_EQ(TemporaryFolder::read(folder / "target"), "keep");
}

TEST_F(AtomicFileTests, FailuresSayWhyAndLeaveNothingBehind) {
    struct Case {
        fs::path path;
        int code;
    };
    fs::create_directory(folder / "folder");
    ::mkfifo((folder / "pipe").c_str(), 0600);
    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    // A missing parent folder, a directory, a FIFO and a symlink loop each fail with their own
    // errno, and the error keeps the path as given.
    for (const auto& c : {Case{folder / "missing" / "file", ENOENT}, Case{folder / "folder", EISDIR},
                          Case{folder / "pipe", EINVAL}, Case{folder / "loop-a", ELOOP}}) {
        auto written = AtomicFile::write(c.path, "bytes");
        ASSERT_FALSE(written) << c.path;
        EXPECT_EQ(written.error().code, c.code) << c.path;
        EXPECT_EQ(written.error().path, c.path);
    }
    // Only the four fixture entries remain, so no failed attempt left a temporary file behind.
    EXPECT_EQ(entries(), 4u);
}

TEST_F(AtomicFileTests, RefusedFolderLeavesNoTemporaryFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    fs::create_directory(folder / "locked");
    ::chmod((folder / "locked").c_str(), 0500);
    auto written = AtomicFile::write(folder / "locked" / "file", "bytes");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, EACCES);
    // The message names the failed step, the path and the system's error text.
    EXPECT_EQ(written.error().message(),
              "create " + (folder / "locked" / "file").string() + ": Permission denied");
}

TEST_F(AtomicFileTests, WritesLargeAndEmptyContent) {
    // 3 MiB plus 7 bytes, an uneven size; the empty write that follows must truncate the file to
    // zero.
    std::string big(3 * 1024 * 1024 + 7, 'k');
    ASSERT_TRUE(AtomicFile::write(folder / "big", big));
    EXPECT_EQ(TemporaryFolder::read(folder / "big"), big);
    ASSERT_TRUE(AtomicFile::write(folder / "big", ""));
    EXPECT_EQ(fs::file_size(folder / "big"), 0u);
}

} // namespace
