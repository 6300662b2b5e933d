#pragma once

#include <optional>
#include <string>

// The process's own environment, in the shape the injectable environments
// take (`XdgPaths::Environment`, `Localization::Environment`).
namespace ProcessEnvironment {

// The variable's value; nothing when it is not set.
std::optional<std::string> variable(const std::string& name);

} // namespace ProcessEnvironment
