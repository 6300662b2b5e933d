#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The display texts of a held request, read from the tool's name and input.
// Pure; a missing or mistyped key falls through to the next rule.
namespace PermissionSummary {

// One readable line (or a few, for patched files) of what the tool will do.
// Characters that could hide or reorder text are shown visibly.
std::string summarize(std::string_view tool, const nlohmann::json& input);

// The paths an "apply_patch" request touches, as the patch names them.
std::vector<std::string> files(std::string_view tool, const nlohmann::json& input);

// The plan text of an "ExitPlanMode" request.
std::optional<std::string> plan(std::string_view tool, const nlohmann::json& input);

// The host or address a "Bash" request says it will reach.
std::optional<std::string> networkTarget(std::string_view tool, const nlohmann::json& input);

// The paths of the file headers of a patch, in order, duplicates kept.
std::vector<std::string> patchedFiles(std::string_view patch);

// The first line of a plan with text after its leading number signs.
std::optional<std::string> planTitle(std::string_view plan);

} // namespace PermissionSummary
