/*
 * Reads a held tool request's name and JSON input into the texts shown for it: a summary, the
 * patched files, a plan and its title, and a network target. summarize tries a per-tool rule
 * first. When that yields nothing, it tries the generic input keys in order, and finally the tool
 * name. Every summary passes through PermissionText so that controls show visibly. files, plan and
 * networkTarget are each tied to one tool name and give nothing for any other.
 */
#include "ModuleKit/PermissionSummary.h"

#include "ModuleKit/PermissionText.h"

#include "KestovarCore/JsonAccess.h"

#include <array>

namespace PermissionSummary {
namespace {

constexpr std::string_view kNetworkAccess = "network-access ";
constexpr std::array<std::string_view, 3> kFileHeaders{
    "*** Add File: ", "*** Update File: ", "*** Delete File: "};
// Order matters: an input with both "command" and "file_path" is summarized by its command.
constexpr std::array<std::string_view, 6> kGenericKeys{"command", "file_path", "path",
                                                       "url",     "pattern",   "prompt"};

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) {
            out += separator;
        }
        out += part;
    }
    return out;
}

std::optional<std::string> specificSummary(std::string_view tool, const nlohmann::json& input) {
    // A patch with no file headers falls through to the generic keys. Its "command", the whole
    // patch, then becomes the summary, with line breaks shown as symbols.
    if (tool == "apply_patch") {
        auto paths = files(tool, input);
        if (paths.empty()) {
            return std::nullopt;
        }
        // Each path is shown visibly on its own; the line feeds between them are ours.
        for (auto& path : paths) {
            path = PermissionText::visible(path);
        }
        return joined(paths, "\n");
    }
    if (tool == "request_permissions") {
        if (auto reason = JsonAccess::nonEmptyString(input, "reason")) {
            return PermissionText::visible(*reason);
        }
        return std::nullopt;
    }
    // Keystrokes use the keystroke form, so a tab or input of spaces alone still shows.
    if (tool == "write_stdin") {
        if (auto chars = JsonAccess::nonEmptyString(input, "chars")) {
            return PermissionText::visibleKeystrokes(*chars);
        }
        return std::nullopt;
    }
    // A plan without a title line falls back to the generic keys, none of which is "plan", and
    // then to the tool name.
    if (tool == "ExitPlanMode") {
        if (auto text = plan(tool, input)) {
            if (auto title = planTitle(*text)) {
                return PermissionText::visible(*title);
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::string summarize(std::string_view tool, const nlohmann::json& input) {
    if (auto specific = specificSummary(tool, input)) {
        return *specific;
    }
    for (auto key : kGenericKeys) {
        if (auto value = JsonAccess::nonEmptyString(input, key)) {
            return PermissionText::visible(*value);
        }
    }
    // Last resort: the tool name itself, also made visible.
    return PermissionText::visible(tool);
}

std::vector<std::string> files(std::string_view tool, const nlohmann::json& input) {
    if (tool != "apply_patch") {
        return {};
    }
    // No "command" string means no files.
    auto command = JsonAccess::string(input, "command");
    return command ? patchedFiles(*command) : std::vector<std::string>{};
}

std::optional<std::string> plan(std::string_view tool, const nlohmann::json& input) {
    if (tool != "ExitPlanMode") {
        return std::nullopt;
    }
    return JsonAccess::string(input, "plan");
}

std::optional<std::string> networkTarget(std::string_view tool, const nlohmann::json& input) {
    if (tool != "Bash") {
        return std::nullopt;
    }
    auto description = JsonAccess::string(input, "description");
    // The prefix includes its trailing space: "network-access example.com" gives "example.com",
    // while "network-access" alone or "network-accessx" gives nothing.
    if (!description || !description->starts_with(kNetworkAccess)) {
        return std::nullopt;
    }
    // Only the text after the prefix is trimmed, so a target of white space alone gives nothing.
    auto target = PermissionText::trim(std::string_view(*description).substr(kNetworkAccess.size()));
    if (target.empty()) {
        return std::nullopt;
    }
    return target;
}

std::vector<std::string> patchedFiles(std::string_view patch) {
    std::vector<std::string> paths;
    for (const auto& line : PermissionText::lines(patch)) {
        // A line matches at most one header, and the break stops further header checks; a header
        // whose path trims to nothing adds no entry.
        for (auto header : kFileHeaders) {
            if (line.starts_with(header)) {
                if (auto path = PermissionText::trim(std::string_view(line).substr(header.size()));
                    !path.empty()) {
                    paths.push_back(std::move(path));
                }
                break;
            }
        }
    }
    return paths;
}

std::optional<std::string> planTitle(std::string_view plan) {
    for (const auto& line : PermissionText::lines(plan)) {
        // A line of spaces alone trims to empty, and find_first_not_of then gives npos, so that
        // line is skipped too.
        auto trimmed = PermissionText::trimSpaces(line);
        // Example: "## Goal" gives "Goal"; a line of only "###" is skipped; "#  " trims to
        // nothing, so the next line is tried; a line without leading number signs is a title as it
        // stands.
        auto hashes = trimmed.find_first_not_of('#');
        if (hashes == std::string::npos) {
            continue;
        }
        if (auto title = PermissionText::trimSpaces(std::string_view(trimmed).substr(hashes));
            !title.empty()) {
            return title;
        }
    }
    return std::nullopt;
}

} // namespace PermissionSummary
