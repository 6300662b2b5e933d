#pragma once

#include <chrono>
#include <filesystem>
#include <string>

// One crash report of the program in the report folder.
struct CrashReportFile {
    std::filesystem::path url;
    std::chrono::system_clock::time_point modified; // the content's modification time

    std::string name() const { return url.filename().string(); }

    bool operator==(const CrashReportFile&) const = default;
};
