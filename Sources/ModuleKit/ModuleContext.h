#pragma once

#include "ModuleKit/ModuleConfiguration.h"

#include "KestovarCore/SurfacePlacement.h"
#include "KestovarCore/WorkspaceSnapshot.h"

#include <optional>

// Given to a module with every host event.
struct ModuleContext {
    // Displays, windows, active application and cursor at the time of the refresh.
    WorkspaceSnapshot workspace{};
    // Handed on with the event; the same value for every module.
    std::optional<SurfacePlacement> placement{};
    ModuleConfiguration configuration{};

    friend bool operator==(const ModuleContext&, const ModuleContext&) = default;
};
