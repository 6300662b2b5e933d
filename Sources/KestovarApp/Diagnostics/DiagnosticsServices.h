#pragma once

#include "KestovarApp/Diagnostics/BuildInfo.h"
#include "KestovarCore/Diagnostics/DiagnosticTimeZone.h"

#include <filesystem>
#include <functional>

class AccessibilityAuthorization;
class AgentHookInstallation;
class Clock;
class CommandRunner;
class DiagnosticLogger;
class DiagnosticsDesktop;
class Scheduler;

// What the application-side diagnostics read and act through. Every
// reference outlives the flows started with it, the background ones included.
struct DiagnosticsServices {
    using Work = std::function<void()>;

    DiagnosticLogger& logger;
    const Clock& clock;
    DiagnosticTimeZone timeZone; // the user's, following its changes
    const AccessibilityAuthorization& accessibility;
    // Null until the agent's hook installer exists: "not connected".
    const AgentHookInstallation* claudeHooks;
    const AgentHookInstallation* codexHooks;
    CommandRunner& commands;
    Scheduler& scheduler; // timers and the way back to the main thread
    DiagnosticsDesktop& desktop;
    // Runs work off the main thread.
    std::function<void(Work)> runInBackground;
    BuildInfo build;
    std::filesystem::path logsDirectory;
    std::filesystem::path reportsDirectory;
    std::filesystem::path temporaryDirectory; // where each export makes its private folder
};
