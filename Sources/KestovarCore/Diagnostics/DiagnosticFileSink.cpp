/*
 * Appends log lines to a file through a serial queue, keeping the current file's byte count and
 * rotating when DiagnosticRotation says so. `append` only counts the line as pending and posts it;
 * the queue task writes it and, once the backlog drains, notes any dropped lines. Rotation moves
 * the new file onto the same descriptor number with `dup2`, so crash capture may write to it at
 * any moment. Only the first write, rotate or reopen failure goes to the system log.
 */
#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"

#include "KestovarCore/Diagnostics/DiagnosticRotation.h"
#include "KestovarCore/Diagnostics/DiagnosticValue.h"
#include "KestovarCore/Diagnostics/SerialQueue.h"
#include "KestovarCore/Diagnostics/SystemLog.h"
#include "KestovarCore/XdgPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;

// Retries only when a signal interrupts `open`; O_APPEND makes each write land at the end even
// when crash capture writes in between.
int openLogFile(const std::filesystem::path& file) {
    int descriptor;
    do {
        descriptor = ::open(file.c_str(), kOpenFlags, DiagnosticFileSink::kFileMode);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

void writeToSystemLog(const std::shared_ptr<SystemLog>& systemLog, const std::string& message) {
    if (systemLog && systemLog->isEnabled(SystemLogType::error)) {
        systemLog->write(DiagnosticFileSink::kSystemLogCategory, SystemLogType::error, message);
    }
}

} // namespace

std::filesystem::path DiagnosticFileSink::defaultDirectory(const XdgPaths& paths) {
    return paths.stateHome() / "kestovar" / "logs";
}

std::shared_ptr<DiagnosticFileSink> DiagnosticFileSink::open(std::filesystem::path directory,
                                                             std::int64_t limit, std::int64_t pendingLimit,
                                                             std::shared_ptr<SerialQueue> queue,
                                                             std::shared_ptr<SystemLog> systemLog) {
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(directory, error);
    if (error) {
        writeToSystemLog(systemLog,
                         "diagnostics folder not created: " + DiagnosticValue::errorKind(error).rendered());
        return nullptr;
    }
    int descriptor = openLogFile(directory / DiagnosticRotation::kCurrentFileName);
    if (descriptor < 0) {
        writeToSystemLog(systemLog, "diagnostics file not opened: errno " + std::to_string(errno));
        return nullptr;
    }
    // A file left by an older build may be readable by others.
    ::fchmod(descriptor, kFileMode);
    struct stat status {};
    // The existing size seeds the count, so a file carried over from the last run still rotates at
    // the limit; a failed `fstat` counts it as empty.
    std::int64_t size = ::fstat(descriptor, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : 0;
    return std::make_shared<DiagnosticFileSink>(Private{}, std::move(directory), descriptor, size, limit,
                                                pendingLimit, std::move(queue), std::move(systemLog));
}

DiagnosticFileSink::DiagnosticFileSink(Private, std::filesystem::path directory, int descriptor,
                                       std::int64_t size, std::int64_t limit, std::int64_t pendingLimit,
                                       std::shared_ptr<SerialQueue> queue,
                                       std::shared_ptr<SystemLog> systemLog)
    : m_directory(std::move(directory)), m_descriptor(descriptor), m_limit(limit),
      m_pendingLimit(pendingLimit), m_queue(std::move(queue)), m_systemLog(std::move(systemLog)),
      m_size(size) {}

// Queued tasks hold a shared pointer to the sink, so this runs only after they have finished.
DiagnosticFileSink::~DiagnosticFileSink() {
    ::close(m_descriptor);
}

std::filesystem::path DiagnosticFileSink::currentFile() const {
    return m_directory / DiagnosticRotation::kCurrentFileName;
}

std::filesystem::path DiagnosticFileSink::previousFile() const {
    return m_directory / DiagnosticRotation::kPreviousFileName;
}

void DiagnosticFileSink::append(std::string line) {
    {
        std::lock_guard lock(m_pendingMutex);
        // Counted before posting and decremented after the write, so `count` is the backlog; with
        // a limit of 2, a third line arriving while two wait is dropped and `dropped` becomes 1.
        if (m_pending.count >= m_pendingLimit) {
            ++m_pending.dropped;
            return;
        }
        ++m_pending.count;
    }
    // The task owns a shared pointer to the sink, keeping it alive until the line is written.
    m_queue->post([self = shared_from_this(), line = std::move(line)] { self->writeLineOnQueue(line); });
}

void DiagnosticFileSink::flush() {
    // The queue runs tasks in order, so waiting for an empty task waits for every line posted
    // before it.
    m_queue->postAndWait({});
}

void DiagnosticFileSink::writeSynchronously(std::string_view text) {
    writeAll(text);
}

void DiagnosticFileSink::writeLineOnQueue(const std::string& line) {
    std::string text;
    text.reserve(line.size() + 1);
    text += line;
    text += '\n';
    writeOnQueue(text);

    std::int64_t dropped = 0;
    {
        std::lock_guard lock(m_pendingMutex);
        // Dropped lines are reported only when the backlog reaches zero, so the marker follows the
        // last line that got through.
        if (--m_pending.count == 0) {
            dropped = m_pending.dropped;
            m_pending.dropped = 0;
        }
    }
    if (dropped >= 1) {
        writeOnQueue("--- " + std::to_string(dropped) +
                     " diagnostic lines dropped: the file queue was full ---\n");
    }
}

void DiagnosticFileSink::writeOnQueue(std::string_view text) {
    auto incoming = static_cast<std::int64_t>(text.size());
    // Rotating before the write keeps each line whole in one file.
    if (DiagnosticRotation::shouldRotate(m_size, incoming, m_limit)) {
        rotateOnQueue();
    }
    // Only bytes actually written count toward the size.
    if (writeAll(text)) {
        m_size += incoming;
    }
}

void DiagnosticFileSink::rotateOnQueue() {
    const std::filesystem::path current = currentFile();
    const std::filesystem::path previous = previousFile();
    // `rename` replaces any older previous file; if it fails, the current file is emptied so the
    // size limit still holds.
    if (::rename(current.c_str(), previous.c_str()) != 0) {
        reportFailure("rotate", errno);
        startAfresh();
        return;
    }
    int fresh = openLogFile(current);
    if (fresh < 0) {
        reportFailure("reopen", errno);
        // Keep writing under the current name rather than into the previous
        // file, which readers and the export do not expect to grow.
        ::rename(previous.c_str(), current.c_str());
        startAfresh();
        return;
    }
    ::fchmod(fresh, kFileMode);
    // dup2 points the existing descriptor number at the new file, which crash capture relies on;
    // errno is saved before `close` can change it.
    int duplicated;
    do {
        duplicated = ::dup2(fresh, m_descriptor);
    } while (duplicated < 0 && errno == EINTR);
    int dupError = errno;
    ::close(fresh);
    if (duplicated < 0) {
        reportFailure("reopen", dupError);
        ::rename(previous.c_str(), current.c_str());
        startAfresh();
        return;
    }
    // Reset only once the new file is in place.
    m_size = 0;
}

void DiagnosticFileSink::startAfresh() {
    // The lines it held are lost, but the size limit keeps holding.
    if (::ftruncate(m_descriptor, 0) != 0) {
        // Nothing more to try; the next rotation tries again.
    }
    m_size = 0;
}

bool DiagnosticFileSink::writeAll(std::string_view text) {
    const char* bytes = text.data();
    std::size_t left = text.size();
    // Loops over partial writes until every byte is out.
    while (left > 0) {
        ssize_t written = ::write(m_descriptor, bytes, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            reportFailure("write", errno);
            return false;
        }
        if (written == 0) {
            // No progress and no error: give up instead of spinning.
            reportFailure("write", EIO);
            return false;
        }
        bytes += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

void DiagnosticFileSink::reportFailure(std::string_view operation, int errorNumber) {
    {
        std::lock_guard lock(m_failureMutex);
        // Reports only the first failure in the sink's whole life; the mutex covers queue writes
        // and crash writes from other threads.
        if (std::exchange(m_failureReported, true)) {
            return;
        }
    }
    writeToSystemLog(m_systemLog, "diagnostics file " + std::string(operation) + " failed: errno " +
                                      std::to_string(errorNumber));
}
