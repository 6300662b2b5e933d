#pragma once

#include "BuiltInModules/UsageMeter/HookRequest.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Reads one hook post off the bytes of one connection, read by read. A value:
// the connection's read loop owns it and carries it from one read to the next.
class HookRequestReader {
public:
    // Keep reading; when `continueNow`, send the interim 100 Continue first.
    struct NeedsMore {
        bool continueNow = false;
        bool operator==(const NeedsMore&) const = default;
    };
    struct Complete {
        HookRequest request;
        bool operator==(const Complete&) const = default;
    };
    // Drop the connection without a reply.
    struct Invalid {
        bool operator==(const Invalid&) const = default;
    };
    using Progress = std::variant<NeedsMore, Complete, Invalid>;

    static constexpr std::string_view kTerminator = "\r\n\r\n";
    // A head of this many bytes without the terminator still waits; one more is invalid.
    static constexpr std::size_t kMaximumHead = 65'536;
    static constexpr std::int64_t kMaximumContentLength = 16'777'216;

    Progress append(std::string_view bytes);
    void peerClosed();

    bool finished() const { return m_finished; }

private:
    Progress readHeaders(std::string_view bytes);
    std::optional<HookRequest> completeIfReady();
    void reset();

    // Every byte read so far, head and body in one buffer, so the body is
    // parsed where it lies instead of being gathered into a copy.
    std::string m_bytes;
    std::optional<std::size_t> m_bodyStart; // set once the head has ended
    std::map<std::string, std::string> m_headers;
    std::optional<std::int64_t> m_expectedLength;
    bool m_finished = false;
};

namespace HookHeaders {
// A Content-Length value: an optional sign and decimal digits only, within
// 64-bit range; nothing otherwise. The range of lengths is checked by the caller.
std::optional<std::int64_t> decimalInteger(std::string_view text);
} // namespace HookHeaders
