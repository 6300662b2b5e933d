/*
 * Frames a JSON decision as a complete HTTP/1.1 200 reply that closes the connection.
 */
#include "BuiltInModules/UsageMeter/HookReply.h"

namespace HookReply {

std::string decision(const nlohmann::json& reply) {
    std::string body;
    try {
        body = reply.dump();
    } catch (const nlohmann::json::exception&) {
        return std::string(kEmpty);
    }
    std::string bytes = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: ";
    // Content-Length counts the bytes of the serialised body.
    bytes += std::to_string(body.size());
    bytes += "\r\nConnection: close\r\n\r\n";
    bytes += body;
    return bytes;
}

} // namespace HookReply
