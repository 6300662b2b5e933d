/*
 * Parses and writes the command ids that popover rows carry, and turns a parsed command into a
 * reply for a pending request. parse splits the id into prefix, verb, request and value, and
 * rejects anything outside the grammar; id writes the same grammar back. response looks the
 * request up by id and checks that the command fits that request before it builds a
 * PermissionResponse.
 */
#include "ModuleKit/PermissionCommand.h"

#include <algorithm>
#include <charconv>

namespace {

// Digits only: no sign, no space, no other script's digits.
std::optional<std::int64_t> decimal(std::string_view text) {
    // Checking that every byte is an ASCII digit first keeps from_chars from taking a sign, so
    // "-5" and " 5" give nothing.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Too many digits for 64 bits fail here as out of range; for example, "99999999999999999999"
    // gives nothing.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<PermissionCommand> PermissionCommand::parse(std::string_view id) {
    if (!id.starts_with(kPrefix)) {
        return std::nullopt;
    }
    auto rest = id.substr(kPrefix.size());
    // The verb ends at the first colon, so a verb can never hold one.
    auto verbEnd = rest.find(':');
    if (verbEnd == std::string_view::npos) {
        return std::nullopt;
    }
    auto verb = rest.substr(0, verbEnd);
    auto tail = rest.substr(verbEnd + 1);
    // Example: "permission:answer:a:b:2" gives verb "answer", request "a:b" and value "2".
    auto valueStart = tail.rfind(':');
    if (valueStart == std::string_view::npos) {
        return std::nullopt;
    }
    auto request = tail.substr(0, valueStart);
    auto value = tail.substr(valueStart + 1);
    // An empty request is refused here. An empty value fails later: decimal rejects empty text,
    // and fromRaw finds no case for it.
    if (request.empty()) {
        return std::nullopt;
    }
    if (verb == "answer") {
        if (auto option = decimal(value)) {
            return answer(std::string(request), *option);
        }
        return std::nullopt;
    }
    if (verb == "decide") {
        if (auto decision = fromRaw<PermissionDecision>(value)) {
            return decide(std::string(request), *decision);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::string PermissionCommand::id() const {
    std::string out(kPrefix);
    if (const auto* a = std::get_if<Answer>(&value)) {
        out += "answer:";
        out += a->request;
        out += ':';
        out += std::to_string(a->option);
    } else {
        const auto& d = std::get<Decide>(value);
        out += "decide:";
        out += d.request;
        out += ':';
        out += rawValue(d.decision);
    }
    return out;
}

const std::string& PermissionCommand::requestID() const {
    // Both alternatives hold `request`, so the visit returns a reference into `value` whichever
    // one is set.
    return std::visit([](const auto& choice) -> const std::string& { return choice.request; }, value);
}

std::optional<PermissionResponse>
PermissionCommand::response(const std::vector<PendingPermission>& pending) const {
    // Request ids are unique among held requests, so the first match is the only one.
    auto found = std::find_if(pending.begin(), pending.end(),
                              [&](const PendingPermission& request) { return request.id == requestID(); });
    // A lapsed request, or one its host answers itself, takes no command.
    if (found == pending.end() || !found->isAnswerable()) {
        return std::nullopt;
    }
    const auto& request = *found;
    if (const auto* a = std::get_if<Answer>(&value)) {
        // An answer fits only a question settled by one choice. The option must equal one of the
        // question's option ids, and the reply is an allow that maps the question text to that
        // option's label.
        if (!request.question || !request.question->isAnsweredByOneChoice()) {
            return std::nullopt;
        }
        const auto& options = request.question->options;
        auto option = std::find_if(options.begin(), options.end(),
                                   [&](const AgentQuestion::Option& o) { return o.id == a->option; });
        if (option == options.end()) {
            return std::nullopt;
        }
        return PermissionResponse{
            request.id, PermissionDecision::allow, {{request.question->text, option->label}}};
    }
    const auto& d = std::get<Decide>(value);
    // A plain decision only answers a request with neither a question nor a plan; anything else
    // gives nothing here.
    if (request.question || request.plan) {
        return std::nullopt;
    }
    // Unlike PermissionReply::answered, which turns dontAsk into allow, this refuses the command
    // outright.
    if (d.decision == PermissionDecision::dontAsk && !request.supportsAlwaysAllow) {
        return std::nullopt;
    }
    return PermissionResponse{request.id, d.decision, {}};
}
