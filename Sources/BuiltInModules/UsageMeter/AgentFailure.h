#pragma once

#include "BuiltInModules/UsageMeter/StopFailureKind.h"

#include <string>

namespace AgentFailure {
// The short text of a failure category in the interface language.
std::string text(StopFailureCategory category);
} // namespace AgentFailure
