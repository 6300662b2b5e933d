#pragma once

#include <filesystem>

// What the diagnostics flows show on the desktop. Main thread only.
class DiagnosticsDesktop {
public:
    virtual ~DiagnosticsDesktop() = default;
    // Opens `folder` in the file manager.
    virtual void showFolder(const std::filesystem::path& folder) = 0;
    // The warning that the archive could not be made.
    virtual void showExportFailure() = 0;
};
