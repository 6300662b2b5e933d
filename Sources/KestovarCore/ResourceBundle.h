#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// Finds a code module's resource bundle: a folder "<name>.bundle" holding one
// "<identifier>.lproj" folder per language. The build copies every bundle into
// the build tree (`buildTreeFolder`) and installs it into share/kestovar.
namespace ResourceBundle {

// Where the running program keeps its resources; each folder is optional.
struct MainBundle {
    std::optional<std::filesystem::path> resourcesFolder; // <prefix>/share/kestovar
    std::optional<std::filesystem::path> bundleFolder;    // none on Linux: there is no application bundle
    std::optional<std::filesystem::path> executableFolder;

    // Derived from /proc/self/exe.
    static MainBundle current();
};

// The folders searched, in order, each once (compared by normalised absolute path).
std::vector<std::filesystem::path> candidates(const MainBundle& main);

// The first candidate holding "<name>.bundle" as a folder, else `fallback()`.
std::filesystem::path locate(std::string_view name, const MainBundle& main,
                             const std::function<std::filesystem::path()>& fallback);
// Same, over the running program, falling back to the build tree's copy.
std::filesystem::path locate(std::string_view name);

// The build tree's folder of bundles, fixed when the program was built.
std::filesystem::path buildTreeFolder();

} // namespace ResourceBundle
