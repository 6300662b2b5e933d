/*
 * Test helpers for the file system. TemporaryFolder makes a unique folder with mkdtemp and deletes
 * it with its contents on destruction, and it offers static helpers to read files, write them with
 * a mode, set their times and read their permission bits. ScopedUmask sets the process umask for
 * its lifetime. None of the helpers returns an error status, so tests check their effects
 * directly.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

// A real folder under $TMPDIR for tests that touch the file system; removed
// with its contents at the end of the test.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestovar-test-XXXXXX").string();
        // mkdtemp replaces the six X's in place and creates the folder with mode 0700; if it
        // fails, m_path stays empty.
        if (::mkdtemp(pattern.data())) {
            m_path = pattern;
        }
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // Owner rights are restored on the root first so that remove_all can enter it even if a
        // test took them away; the error_code keeps the destructor from throwing.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    // Copying is deleted so that only one object removes the folder.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void put(const std::filesystem::path& file, const std::string& bytes, mode_t mode) {
        // The temporary stream is closed at the end of this statement, before chmod runs.
        std::ofstream(file, std::ios::binary) << bytes;
        ::chmod(file.c_str(), mode);
    }
    // Sets the file's access and modification times, to the nanosecond.
    static void setModified(const std::filesystem::path& file, std::chrono::system_clock::time_point time) {
        using namespace std::chrono;
        const auto since = time.time_since_epoch();
        // floor keeps the nanosecond part non-negative before the Unix epoch: -1.5 s becomes -2 s
        // plus 500000000 ns.
        const auto whole = floor<seconds>(since);
        timespec times[2];
        // Index 0 is the access time and index 1 the modification time; both get the same value.
        times[0].tv_sec = times[1].tv_sec = whole.count();
        times[0].tv_nsec = times[1].tv_nsec = duration_cast<nanoseconds>(since - whole).count();
        ::utimensat(AT_FDCWD, file.c_str(), times, 0);
    }
    static mode_t mode(const std::filesystem::path& file) {
        struct stat info {};
        ::lstat(file.c_str(), &info);
        return info.st_mode & 07777;
    }

private:
    std::filesystem::path m_path;
};

// Sets the process umask for one test.
class ScopedUmask {
public:
    // umask returns the previous mask, which the destructor puts back.
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};
