#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

// One hook post as the listener hands it on: its headers and its JSON body.
struct HookRequest {
    // Names in lower case, values trimmed of spaces and tabs.
    std::map<std::string, std::string> headers;
    // The body's top-level object; empty when the body is not a JSON object.
    nlohmann::json json = nlohmann::json::object();

    // The header `name` in any case ("X-Kestovar-Token" finds "x-kestovar-token").
    std::optional<std::string> header(std::string_view name) const;

    bool operator==(const HookRequest&) const = default;
};

namespace HookHeaders {
// Lower case as header names are stored (Unicode-aware, like the peers').
std::string lowercased(std::string_view name);
} // namespace HookHeaders
