#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

// A /proc tree in a temporary folder, one process folder at a time.
class ProcFixture {
public:
    struct Process {
        std::int32_t pid = 0;
        std::string name = "sh";
        char state = 'S';
        std::int32_t parent = 1;
        std::int32_t ttyNr = 0;
        std::uint32_t uid = ::getuid();
        std::uint64_t userTicks = 0;
        std::uint64_t systemTicks = 0;
        std::uint64_t startTicks = 0;
        std::optional<std::string> exe = {};
        std::optional<std::string> cwd = {};
        std::string cmdline = {};
        std::string environ = {};
        // Lines after "Uid:"; kernel threads and zombies have no memory lines.
        std::string memoryLines = {};
    };

    static constexpr std::int64_t kBootTime = 1'700'000'000;

    ProcFixture();
    ~ProcFixture();
    ProcFixture(const ProcFixture&) = delete;
    ProcFixture& operator=(const ProcFixture&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    void add(const Process& process);
    void write(const std::filesystem::path& relative, const std::string& content);

private:
    std::filesystem::path m_root;
};
