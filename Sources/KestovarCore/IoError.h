#pragma once

#include <filesystem>
#include <string>

// An operating-system failure on a file, carried back to the caller as a value.
struct IoError {
    std::string operation; // "open", "write", "rename", ...
    std::filesystem::path path;
    int code = 0; // errno value

    // "rename /home/u/.kestovar/hook-token: Permission denied"
    std::string message() const;
    bool operator==(const IoError&) const = default;
};

// The errno value, so a log line can name the failure without its path.
inline int diagnosticErrorCode(const IoError& error) {
    return error.code;
}

// The one place where an errno becomes an IoError.
IoError ioError(std::filesystem::path path, int code, std::string operation);
