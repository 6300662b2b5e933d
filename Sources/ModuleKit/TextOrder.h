#pragma once

#include <string_view>

// Ascending order of texts by Unicode scalar values after canonical
// composition, so canonically equivalent ids tie. ASCII texts compare byte by byte.
namespace TextOrder {

// Negative, zero or positive like `std::string_view::compare`.
int compare(std::string_view a, std::string_view b);

inline bool less(std::string_view a, std::string_view b) {
    return compare(a, b) < 0;
}

} // namespace TextOrder
