/*
 * Builds the texts the crash signal handler writes. The marker line is assembled in place in a
 * caller's buffer by put and putDecimal, with no allocation. The last-exception head and tail are
 * ordinary strings built ahead of time. renderLastException later joins them with a redacted
 * reason inside a fixed buffer.
 */
#include "KestovarCore/Diagnostics/CrashMarker.h"

#include "KestovarCore/Diagnostics/DiagnosticValue.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace CrashMarker {

namespace {

// Copies as much of `text` as fits from `pos`; returns the new position.
std::size_t put(std::string_view text, char* into, std::size_t pos, std::size_t capacity) noexcept {
    // Bytes past capacity are dropped silently, and the caller sees the cut only through the
    // returned position.
    for (char c : text) {
        if (pos >= capacity) {
            break;
        }
        into[pos++] = c;
    }
    return pos;
}

std::size_t putDecimal(std::int64_t value, char* into, std::size_t pos, std::size_t capacity) noexcept {
    // Negative values print as 0. Twenty digits hold the largest uint64_t.
    std::uint64_t number = value < 0 ? 0 : static_cast<std::uint64_t>(value);
    char digits[20];
    std::size_t count = 0;
    // Digits come out least significant first, and do-while makes zero give "0"; 407 is collected
    // as 7, 0, 4 and written back as "407".
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    // Written in reverse from the top, so a cut keeps the leading digits: 407 with room for two
    // gives "40".
    while (count > 0 && pos < capacity) {
        into[pos++] = digits[--count];
    }
    return pos;
}

} // namespace

const char* signalName(int signal) noexcept {
    switch (signal) {
    case SIGILL:
        return "SIGILL";
    case SIGTRAP:
        return "SIGTRAP";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGSEGV:
        return "SIGSEGV";
    default:
        return "other";
    }
}

std::size_t render(int signal, std::int64_t epoch, char* into, std::size_t capacity) noexcept {
    if (capacity == 0) {
        return 0;
    }
    std::size_t pos = put("epoch=", into, 0, capacity);
    pos = putDecimal(epoch, into, pos, capacity);
    pos = put(" crash error signal name=", into, pos, capacity);
    pos = put(signalName(signal), into, pos, capacity);
    pos = put(" number=", into, pos, capacity);
    pos = putDecimal(signal, into, pos, capacity);
    // A full buffer gets its last byte overwritten with a line feed, so the marker still ends a
    // line; with capacity 96 a cut marker returns 96.
    if (pos >= capacity) {
        into[capacity - 1] = '\n';
        return capacity;
    }
    into[pos++] = '\n';
    return pos;
}

std::string lastExceptionHead(std::string_view thrownAt, std::string_view name) {
    std::string head = "  last exception thrown at ";
    head += thrownAt;
    head += " (it may have been caught): ";
    head += DiagnosticValue::isSafeName(name) ? name : std::string_view("other");
    head += ": ";
    return head;
}

std::string lastExceptionTail(std::span<const std::uintptr_t> addresses) {
    std::string tail = "\n  addresses:";
    std::size_t count = std::min(addresses.size(), kLastExceptionAddressLimit);
    for (std::size_t i = 0; i < count; ++i) {
        // Two bytes for "0x", two hex digits per address byte and one terminator: 19 bytes for
        // 64-bit addresses.
        char hex[2 + 2 * sizeof(std::uintptr_t) + 1];
        std::snprintf(hex, sizeof hex, "0x%jx", static_cast<std::uintmax_t>(addresses[i]));
        tail += ' ';
        tail += hex;
    }
    if (count == 0) {
        tail += ' ';
    }
    tail += '\n';
    return tail;
}

std::size_t renderLastException(std::string_view head, std::optional<std::string_view> reason,
                                std::string_view tail, char* into, std::size_t capacity,
                                const CrashReportText::PersonalPaths& paths) {
    std::size_t pos = put(head, into, 0, capacity);
    // The reason stops before the tail's bytes and at most 800 bytes past the head. With capacity
    // 2048, a 100-byte tail and a 60-byte head, reasonEnd = min(1948, 860) = 860.
    std::size_t roomForReason = capacity > tail.size() ? capacity - tail.size() : 0;
    std::size_t reasonEnd = std::min(roomForReason, pos + kLastExceptionReasonLimit);
    if (reason && reasonEnd > pos) {
        pos = CrashReportText::redact(*reason, into, pos, reasonEnd, paths);
    }
    // If the head alone filled the buffer, put still cuts the tail to what remains.
    return put(tail, into, pos, capacity);
}

} // namespace CrashMarker
