#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class SerialQueue;
class SystemLog;
class XdgPaths;

// Writes log lines to "kestovar.log" off the callers' threads, rotating it
// into "kestovar.1.log" at the size limit. Crash capture writes to the same
// descriptor directly; its number never changes while the sink lives.
class DiagnosticFileSink : public std::enable_shared_from_this<DiagnosticFileSink> {
public:
    static constexpr mode_t kFileMode = 0600;
    static constexpr std::string_view kSystemLogCategory = "diagnostics";

    // $XDG_STATE_HOME/kestovar/logs
    static std::filesystem::path defaultDirectory(const XdgPaths& paths);

    // Creates the folder and opens the current file; nothing when either
    // fails (the reason goes to `systemLog`, which may be null).
    static std::shared_ptr<DiagnosticFileSink> open(std::filesystem::path directory, std::int64_t limit,
                                                    std::int64_t pendingLimit,
                                                    std::shared_ptr<SerialQueue> queue,
                                                    std::shared_ptr<SystemLog> systemLog);
    ~DiagnosticFileSink();

    DiagnosticFileSink(const DiagnosticFileSink&) = delete;
    DiagnosticFileSink& operator=(const DiagnosticFileSink&) = delete;

    // Queues one line (a line feed is added); never waits for the disk.
    // Beyond `pendingLimit` waiting lines, lines are dropped and counted.
    void append(std::string line);
    // Returns once every line appended before has been written. Not on the
    // sink's own queue (it returns at once there).
    void flush();
    // For crash capture: the bytes as they are, on the calling thread, with
    // no rotation and not counted in the file's size.
    void writeSynchronously(std::string_view text);

    int descriptor() const { return m_descriptor; }
    const std::filesystem::path& directory() const { return m_directory; }
    std::filesystem::path currentFile() const;
    std::filesystem::path previousFile() const;

private:
    struct Private {
        explicit Private() = default;
    };

public:
    DiagnosticFileSink(Private, std::filesystem::path directory, int descriptor, std::int64_t size,
                       std::int64_t limit, std::int64_t pendingLimit, std::shared_ptr<SerialQueue> queue,
                       std::shared_ptr<SystemLog> systemLog);

private:
    struct Pending {
        std::int64_t count = 0;   // handed to the queue, not yet written
        std::int64_t dropped = 0; // refused since the queue last ran empty
    };

    void writeLineOnQueue(const std::string& line);
    void writeOnQueue(std::string_view text);
    void rotateOnQueue();
    void startAfresh();
    bool writeAll(std::string_view text);
    void reportFailure(std::string_view operation, int errorNumber);

    const std::filesystem::path m_directory;
    const int m_descriptor;
    const std::int64_t m_limit;
    const std::int64_t m_pendingLimit;
    const std::shared_ptr<SerialQueue> m_queue;
    const std::shared_ptr<SystemLog> m_systemLog;

    std::mutex m_pendingMutex;
    Pending m_pending; // guarded by m_pendingMutex

    std::mutex m_failureMutex;
    bool m_failureReported = false; // guarded by m_failureMutex

    std::int64_t m_size; // bytes in the current file; touched only on m_queue
};
