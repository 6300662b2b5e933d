#pragma once

#include "BuiltInModules/UsageMeter/PermissionRiskAssessment.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Recognises a few destructive or sensitive shell patterns (recursive deletion,
// force-pushes and discarded git changes, raw disk writes, administrator
// rights, SSH keys, dropped database data) and returns the most serious one.
// Never runs the command; works on the lower-cased command throughout.
namespace PermissionRiskFloor {

std::optional<PermissionRiskAssessment> assess(std::string_view command,
                                               std::optional<std::string_view> projectDirectory);

// Folders whose contents count as inside the project when removed: "/tmp",
// "/private/tmp" and `tmpdir` (the process's TMPDIR, else "/tmp"),
// lower-cased, without trailing "/", only absolute and longer than "/".
std::vector<std::string> temporaryDirectories(std::optional<std::string_view> tmpdir);

} // namespace PermissionRiskFloor
