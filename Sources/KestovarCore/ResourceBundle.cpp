/*
 * Locates a module's "<name>.bundle" folder by probing candidate folders in order: the installed
 * share folder, a bundle folder when one is set, then the executable's folder, with duplicates
 * removed after normalisation. MainBundle::current fills the first and last from the
 * /proc/self/exe link; the one-argument locate falls back to the build tree's copy. Compilation
 * stops unless the build defines KESTOVAR_BUILD_RESOURCES_DIR.
 */
#include "KestovarCore/ResourceBundle.h"

#include <algorithm>
#include <string>
#include <system_error>

#ifndef KESTOVAR_BUILD_RESOURCES_DIR
#error "the build defines KESTOVAR_BUILD_RESOURCES_DIR"
#endif

namespace ResourceBundle {
namespace {

std::filesystem::path normalised(const std::filesystem::path& folder) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(folder, error);
    // If absolute() fails, the folder is normalised as given instead.
    auto normal = (error ? folder : absolute).lexically_normal();
    // "a/b/." normalises to "a/b/", which must still equal "a/b".
    if (!normal.has_filename() && normal.has_relative_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

std::string bundleFileName(std::string_view name) {
    return std::string(name) + ".bundle";
}

} // namespace

MainBundle MainBundle::current() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) {
        return {};
    }
    const auto folder = executable.parent_path();
    // An executable at /opt/x/bin/app gives resources at /opt/x/share/kestovar and the executable
    // folder /opt/x/bin.
    return {folder.parent_path() / "share" / "kestovar", std::nullopt, folder};
}

std::vector<std::filesystem::path> candidates(const MainBundle& main) {
    std::vector<std::filesystem::path> result;
    for (const auto& folder : {main.resourcesFolder, main.bundleFolder, main.executableFolder}) {
        if (!folder) {
            continue;
        }
        const auto standard = normalised(*folder);
        if (std::find(result.begin(), result.end(), standard) == result.end()) {
            result.push_back(standard);
        }
    }
    return result;
}

std::filesystem::path locate(std::string_view name, const MainBundle& main,
                             const std::function<std::filesystem::path()>& fallback) {
    for (const auto& folder : candidates(main)) {
        std::error_code error;
        const auto bundle = folder / bundleFileName(name);
        // Any filesystem error counts as not found, and the search moves to the next folder.
        if (std::filesystem::is_directory(bundle, error)) {
            return bundle;
        }
    }
    // With no fallback function the result is an empty path.
    return fallback ? fallback() : std::filesystem::path{};
}

std::filesystem::path locate(std::string_view name) {
    return locate(name, MainBundle::current(), [name] { return buildTreeFolder() / bundleFileName(name); });
}

std::filesystem::path buildTreeFolder() {
    return KESTOVAR_BUILD_RESOURCES_DIR;
}

} // namespace ResourceBundle
