#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

// A row icon.
struct DetailIcon {
    // The icon the system shows for that file.
    struct File {
        std::filesystem::path path{};
        bool operator==(const File&) const = default;
    };
    // The application's icon, or `kAppFallbackSymbol` when it is not found.
    struct App {
        std::string bundleID{};
        bool operator==(const App&) const = default;
    };
    struct Symbol {
        std::string name{};
        bool operator==(const Symbol&) const = default;
    };
    // A local picture, or `kImageFallbackSymbol` when it cannot be loaded.
    struct Image {
        std::filesystem::path path{};
        bool operator==(const Image&) const = default;
    };

    static constexpr std::string_view kImageFallbackSymbol = "person.crop.circle.badge.clock";
    static constexpr std::string_view kAppFallbackSymbol = "app.dashed";

    std::variant<File, App, Symbol, Image> kind;

    bool operator==(const DetailIcon&) const = default;
};
