#pragma once

#include "AccessibilityObservation/AccessibilityWindowReader.h"
#include "KestovarCore/Clock.h"
#include "KestovarCore/WorkspaceSnapshot.h"
#include "ScreenTopology/ScreenReader.h"
#include "WindowObservation/CoreGraphicsWindowReader.h"
#include "WindowObservation/WindowFullscreenDetector.h"

#include <optional>
#include <string_view>

class AccessibilityAuthorization;
class FrontmostApplicationSource;

// Takes one snapshot of the desktop: displays, the window list, the focused
// window of the frontmost application, the active display, the pointer and
// the time. Holds no state between reads. Main thread only.
class WorkspaceSnapshotReader {
public:
    static constexpr std::string_view kUnnamedActiveApplication = "Aplicativo ativo";
    static constexpr std::string_view kNoActiveApplication = "Nenhum app ativo";

    // The references must outlive the reader.
    WorkspaceSnapshotReader(ScreenReader screenReader, CoreGraphicsWindowReader windowReader,
                            AccessibilityAuthorization& accessibilityAuthorization,
                            AccessibilityWindowReader accessibilityWindowReader,
                            WindowFullscreenDetector fullscreenDetector,
                            const FrontmostApplicationSource& applications, const Clock& clock);

    // Nothing when no display can be read.
    std::optional<WorkspaceSnapshot> read() const;

    bool hasAccessibilityAccess() const;
    bool requestAccessibilityAccess();

private:
    ScreenReader m_screenReader;
    CoreGraphicsWindowReader m_windowReader;
    AccessibilityAuthorization& m_accessibilityAuthorization;
    AccessibilityWindowReader m_accessibilityWindowReader;
    WindowFullscreenDetector m_fullscreenDetector;
    const FrontmostApplicationSource& m_applications;
    const Clock& m_clock;
};
