#pragma once

#include <string_view>

// The system's own log. Lines carry a category and a type; the system adds
// its own time.
enum class SystemLogType {
    debug,
    notice, // the system log's default type
    error,
    fault,
};

class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual bool isEnabled(SystemLogType type) const = 0;
    // `message` is stored as it stands; callers pass only privacy-safe text.
    virtual void write(std::string_view category, SystemLogType type, std::string_view message) = 0;
};
