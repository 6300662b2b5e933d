/*
 * Builds a fake /proc tree in a fresh temporary folder for tests. The constructor creates the
 * folder and a top-level stat whose btime is kBootTime. add writes one process's stat, status,
 * cmdline and environ under its pid folder, plus exe and cwd links when they are set. The
 * destructor deletes the whole tree.
 */
#include "ProcFixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>

ProcFixture::ProcFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "proc-fixture-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of pattern in place, so pattern holds the created path
    // afterwards. Failure throws, because no test can work without a root.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_root = pattern;
    write("stat", "cpu  1 2 3 4\nintr 5\nctxt 6\nbtime " + std::to_string(kBootTime) + "\nprocesses 7\n");
}

ProcFixture::~ProcFixture() {
    std::error_code ignored;
    // The error_code overload reports failure instead of throwing, which keeps the destructor from
    // throwing.
    std::filesystem::remove_all(m_root, ignored);
}

void ProcFixture::write(const std::filesystem::path& relative, const std::string& content) {
    const auto file = m_root / relative;
    // The first write into a pid folder creates that folder.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
}

void ProcFixture::add(const Process& p) {
    const std::string folder = std::to_string(p.pid);
    // pgrp and session both repeat the pid and tpgid is -1. The times go into the utime, stime and
    // starttime positions, where parseStat reads them.
    std::ostringstream stat;
    // pid (comm) state ppid pgrp session tty_nr tpgid flags minflt cminflt majflt
    // cmajflt utime stime cutime cstime priority nice num_threads itrealvalue
    // starttime vsize rss ...
    stat << p.pid << " (" << p.name << ") " << p.state << ' ' << p.parent << ' ' << p.pid << ' ' << p.pid
         << ' ' << p.ttyNr << " -1 4194304 100 0 0 0 " << p.userTicks << ' ' << p.systemTicks
         << " 0 0 20 0 1 0 " << p.startTicks
         << " 12345678 345 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0\n";
    write(folder + "/stat", stat.str());
    // The real UID is written first as uid + 7, with p.uid in the effective slot. A parser that
    // took the first value would therefore read the wrong UID.
    write(folder + "/status", "Name:\t" + p.name + "\nState:\t" + p.state + " (x)\nPPid:\t" +
                                  std::to_string(p.parent) + "\nUid:\t" + std::to_string(p.uid + 7) + "\t" +
                                  std::to_string(p.uid) + "\t" + std::to_string(p.uid) + "\t" +
                                  std::to_string(p.uid) + "\n" + p.memoryLines);
    write(folder + "/cmdline", p.cmdline);
    write(folder + "/environ", p.environ);
    // create_symlink does not check its target, so exe and cwd may point at paths that do not
    // exist.
    if (p.exe) {
        std::filesystem::create_symlink(*p.exe, m_root / folder / "exe");
    }
    if (p.cwd) {
        std::filesystem::create_symlink(*p.cwd, m_root / folder / "cwd");
    }
}
