/*
 * Turns the bytes of one connection into a single HookRequest. Reads accumulate in one buffer
 * until a blank line ends the head. The head is then checked as UTF-8, its headers are parsed
 * keeping the first occurrence of each name, and Content-Length is validated. Later reads are
 * appended until the declared body is present; the body's JSON object is then parsed and the
 * reader resets and stays finished, so any further bytes give Invalid.
 */
#include "BuiltInModules/UsageMeter/HookRequestReader.h"

#include "KestovarCore/JsonAccess.h"
#include "KestovarCore/Utf8.h"

#include <algorithm>
#include <limits>

namespace {

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Splits at the first colon after any leading colons; a line without a
// non-empty name and a non-empty remainder yields nothing.
std::optional<std::pair<std::string_view, std::string_view>> nameAndValue(std::string_view line) {
    // Example: ":x: y" skips the leading colon and splits at the next, giving name "x" and value "
    // y"; "Host:" yields nothing.
    const auto nameStart = line.find_first_not_of(':');
    if (nameStart == std::string_view::npos)
        return std::nullopt;
    const auto colon = line.find(':', nameStart);
    if (colon == std::string_view::npos || colon + 1 == line.size())
        return std::nullopt;
    return std::pair{line.substr(nameStart, colon - nameStart), line.substr(colon + 1)};
}

std::map<std::string, std::string> parseHeaderBlock(std::string_view block) {
    std::map<std::string, std::string> headers;
    bool requestLine = true;
    std::size_t start = 0;
    // The <= lets a last line without a trailing CR LF still be read; the block ends just before
    // the terminator, so its last header line has none.
    while (start <= block.size()) {
        auto end = block.find("\r\n", start);
        if (end == std::string_view::npos)
            end = block.size();
        const auto line = block.substr(start, end - start);
        start = end + 2;
        if (requestLine) {
            requestLine = false;
            continue;
        }
        const auto pair = nameAndValue(line);
        if (!pair)
            continue;
        // First occurrence wins; later duplicates cannot override a checked header.
        headers.try_emplace(HookHeaders::lowercased(trimBlanks(pair->first)), trimBlanks(pair->second));
    }
    return headers;
}

} // namespace

namespace HookHeaders {

std::optional<std::int64_t> decimalInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Accumulated negatively so that the 64-bit minimum is reachable.
    std::int64_t value = 0;
    constexpr auto kMinimum = std::numeric_limits<std::int64_t>::min();
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Example: with value -922337203685477580 and digit 9, the bound is -922337203685477579
        // (division truncates toward zero), so the step is refused; digit 8 passes and reaches the
        // minimum exactly.
        if (value < (kMinimum + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // A positive text equal to the minimum's magnitude has no positive 64-bit value.
    if (value == kMinimum)
        return std::nullopt;
    return -value;
}

} // namespace HookHeaders

HookRequestReader::Progress HookRequestReader::append(std::string_view bytes) {
    // A reader that has completed or failed accepts nothing more.
    if (m_finished)
        return Invalid{};
    if (!m_bodyStart)
        return readHeaders(bytes);
    m_bytes.append(bytes);
    if (auto request = completeIfReady())
        return Complete{std::move(*request)};
    return NeedsMore{false};
}

void HookRequestReader::peerClosed() {
    reset();
}

HookRequestReader::Progress HookRequestReader::readHeaders(std::string_view bytes) {
    // Start 3 bytes back so a terminator split across two reads is found.
    const auto searchFrom =
        m_bytes.size() >= kTerminator.size() - 1 ? m_bytes.size() - (kTerminator.size() - 1) : 0;
    m_bytes.append(bytes);
    const auto at = m_bytes.find(kTerminator, searchFrom);
    if (at == std::string::npos) {
        if (m_bytes.size() <= kMaximumHead)
            return NeedsMore{false};
        reset();
        return Invalid{};
    }
    const std::string_view block(m_bytes.data(), at);
    // Only the head is checked here; the body is left to the JSON parser.
    if (!Utf8::isValid(block)) {
        reset();
        return Invalid{};
    }
    auto headers = parseHeaderBlock(block);
    if (auto length = headers.find("content-length"); length != headers.end()) {
        const auto value = HookHeaders::decimalInteger(length->second);
        // Example: "+12" is accepted as 12 and "-0" as 0; "12a", a negative length and 16777217
        // are refused.
        if (!value || *value < 0 || *value > kMaximumContentLength) {
            reset();
            return Invalid{};
        }
        m_expectedLength = *value;
        // Address space only: pages are committed as the body arrives.
        m_bytes.reserve(at + kTerminator.size() + static_cast<std::size_t>(*value));
    }
    const bool expectsContinue = [&] {
        const auto expect = headers.find("expect");
        return expect != headers.end() && HookHeaders::lowercased(expect->second) == "100-continue";
    }();
    m_headers = std::move(headers);
    m_bodyStart = at + kTerminator.size();
    // A body that arrived with the head, or one of length 0, completes at once; without
    // Content-Length the body is whatever bytes follow the head in the buffer.
    if (auto request = completeIfReady())
        return Complete{std::move(*request)};
    return NeedsMore{expectsContinue};
}

std::optional<HookRequest> HookRequestReader::completeIfReady() {
    auto body = std::string_view(m_bytes).substr(*m_bodyStart);
    if (m_expectedLength) {
        const auto expected = static_cast<std::size_t>(*m_expectedLength);
        if (body.size() < expected)
            return std::nullopt;
        // Bytes past the declared length are ignored.
        body = body.substr(0, expected);
    }
    HookRequest request;
    request.headers = std::move(m_headers);
    // A body that is not a JSON object leaves json as the empty object.
    if (auto object = JsonAccess::parseObject(body))
        request.json = std::move(*object);
    reset();
    return request;
}

void HookRequestReader::reset() {
    m_bytes.clear();
    // shrink_to_fit releases the memory reserved for a large Content-Length.
    m_bytes.shrink_to_fit();
    m_headers.clear();
    m_finished = true;
}
