#include "ModuleKit/HookReply.h"

namespace HookReply {

std::string message(const nlohmann::json& object) {
    std::string body;
    try {
        // Strict: a repaired body would tell the agent to run something else
        // than what the user approved.
        body = object.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception&) {
        return std::string(kNoContent);
    }
    std::string out = "HTTP/1.1 200 OK\r\n"
                      "Content-Type: application/json\r\n"
                      "Content-Length: ";
    out += std::to_string(body.size());
    out += "\r\nConnection: close\r\n\r\n";
    out += body;
    return out;
}

} // namespace HookReply
