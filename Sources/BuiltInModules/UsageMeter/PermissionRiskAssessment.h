#pragma once

#include "ModuleKit/PermissionHint.h"

#include <string>

// A rule-based lower bound for the risk of a shell command, with a short
// localised reason naming the effect.
struct PermissionRiskAssessment {
    PermissionHint::Risk level = PermissionHint::Risk::medium; // only medium or high
    std::string reason;

    bool operator==(const PermissionRiskAssessment&) const = default;
};
