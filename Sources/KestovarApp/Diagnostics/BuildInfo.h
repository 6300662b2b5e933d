#pragma once

#include <optional>
#include <string>

// What the running build and system say about themselves, for the launch
// line and the facts of "about.txt".
struct BuildInfo {
    std::optional<std::string> version; // "0.1.0"; absent in a build without one
    std::optional<std::string> build;   // the build number
    std::string systemVersion;          // the kernel release
    std::string architecture;           // what the program is built for
    std::optional<std::string> sdk;     // the ABI version of the executable

    // "0.1.0 (dev)": each part "dev" when absent.
    std::string versionText() const;

    static BuildInfo current();

    bool operator==(const BuildInfo&) const = default;
};
