#pragma once

#include "KestovarCore/Diagnostics/SystemLog.h"

// syslog(3) with ident "kestovar". Without a syslog daemon (containers) the
// lines are silently lost, which the log tolerates.
class SyslogSystemLog final : public SystemLog {
public:
    SyslogSystemLog();
    bool isEnabled(SystemLogType type) const override;
    void write(std::string_view category, SystemLogType type, std::string_view message) override;
};
