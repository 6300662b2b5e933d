#pragma once

#include "KestovarCore/Diagnostics/SystemLog.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

// A system log for tests: keeps every line it is given.
class RecordingSystemLog final : public SystemLog {
public:
    struct Entry {
        std::string category;
        SystemLogType type;
        std::string message;
        bool operator==(const Entry&) const = default;
    };

    bool isEnabled(SystemLogType type) const override;
    void write(std::string_view category, SystemLogType type, std::string_view message) override;

    void setEnabled(SystemLogType type, bool enabled);
    std::vector<Entry> entries() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;       // guarded by m_mutex
    std::set<SystemLogType> m_disabled; // guarded by m_mutex
};
