#pragma once

#include "ModuleKit/DetailCommand.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

// What the log viewer follows: a log file or a container's log.
struct LogSource {
    std::string title{};
    std::optional<std::filesystem::path> file{};
    std::optional<std::string> container{};

    bool operator==(const LogSource&) const = default;
};

// What a row or a button does when the popover runs it.
struct DetailAction {
    // Opens the URL with the system.
    struct Open {
        std::string url{};
        bool operator==(const Open&) const = default;
    };
    // Brings the terminal or application running this process to the front.
    struct FocusProcess {
        std::int32_t pid = 0;
        bool operator==(const FocusProcess&) const = default;
    };
    struct FocusApp {
        std::string bundleID{};
        std::optional<std::string> link{};
        bool operator==(const FocusApp&) const = default;
    };
    // An item (for example a terminal) inside that application.
    struct FocusAppItem {
        std::string bundleID{};
        std::string item{};
        bool operator==(const FocusAppItem&) const = default;
    };
    // Sends the command to its module through the bus.
    struct Perform {
        DetailCommand command{};
        bool operator==(const Perform&) const = default;
    };
    struct ViewLog {
        LogSource source{};
        bool operator==(const ViewLog&) const = default;
    };

    std::variant<Open, FocusProcess, FocusApp, FocusAppItem, Perform, ViewLog> kind;

    bool operator==(const DetailAction&) const = default;
};
