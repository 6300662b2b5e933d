#include "KestovarCore/Diagnostics/SyslogSystemLog.h"

#include <syslog.h>

namespace {

int priority(SystemLogType type) {
    switch (type) {
    case SystemLogType::debug:
        return LOG_DEBUG;
    case SystemLogType::notice:
        return LOG_NOTICE;
    case SystemLogType::error:
        return LOG_ERR;
    case SystemLogType::fault:
        return LOG_CRIT;
    }
    return LOG_NOTICE;
}

} // namespace

SyslogSystemLog::SyslogSystemLog() {
    openlog("kestovar", LOG_PID, LOG_USER);
}

bool SyslogSystemLog::isEnabled(SystemLogType type) const {
    // A zero mask reads the current mask without changing it.
    return (setlogmask(0) & LOG_MASK(priority(type))) != 0;
}

void SyslogSystemLog::write(std::string_view category, SystemLogType type, std::string_view message) {
    // The text is always an argument, never the format.
    syslog(priority(type), "%.*s %.*s", static_cast<int>(category.size()), category.data(),
           static_cast<int>(message.size()), message.data());
}
