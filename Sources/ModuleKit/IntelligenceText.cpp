#include "ModuleKit/IntelligenceText.h"

#include "KestovarCore/GraphemeText.h"
#include "KestovarCore/Utf8.h"

#include <cstdint>
#include <vector>

namespace IntelligenceText {
namespace {

using Clusters = std::vector<std::string_view>;

// A character whose first scalar breaks a line; a CR LF pair is one character.
bool isLineBreak(std::string_view character) {
    if (character.empty()) {
        return false;
    }
    const char32_t scalar = Utf8::scalars(character).front();
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

// Clusters are views into one text, so a run of them is one byte range.
std::string joined(const Clusters& clusters, std::size_t first, std::size_t end) {
    if (first >= end) {
        return {};
    }
    const char* begin = clusters[first].data();
    const char* stop = clusters[end - 1].data() + clusters[end - 1].size();
    return std::string(begin, static_cast<std::size_t>(stop - begin));
}

} // namespace

std::string fitting(std::string_view text, int maximumCharacters, IntelligenceRequest::Edge keeping) {
    if (maximumCharacters < 1) {
        return {};
    }
    const auto clusters = GraphemeText::clusters(text);
    const auto n = static_cast<std::size_t>(maximumCharacters);
    const auto size = clusters.size();
    if (size <= n) {
        return std::string(text);
    }

    if (keeping == IntelligenceRequest::Edge::end) {
        const std::size_t first = size - n;
        if (isLineBreak(clusters[first - 1])) {
            return joined(clusters, first, size);
        }
        for (std::size_t i = first; i < size; ++i) {
            if (isLineBreak(clusters[i])) {
                // A break as the piece's last character leaves nothing after it: a hard cut.
                return i + 1 == size ? joined(clusters, first, size) : joined(clusters, i + 1, size);
            }
        }
        return joined(clusters, first, size);
    }

    if (isLineBreak(clusters[n])) {
        return joined(clusters, 0, n);
    }
    for (std::size_t i = n; i-- > 0;) {
        if (isLineBreak(clusters[i])) {
            // A break as the piece's first character leaves nothing before it: a hard cut.
            return i == 0 ? joined(clusters, 0, n) : joined(clusters, 0, i);
        }
    }
    return joined(clusters, 0, n);
}

} // namespace IntelligenceText
