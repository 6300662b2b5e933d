#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

// An exception as crash capture records it.
struct CrashException {
    // Identity for deduplication; null for an exception that has no object.
    std::exception_ptr object;
    // The innermost name of the thrown type ("out_of_range").
    std::string name;
    // `what()` of a standard exception.
    std::optional<std::string> reason;
    // Where it was thrown, innermost first; empty when unknown.
    std::vector<std::uintptr_t> returnAddresses;
    std::vector<std::string> symbols;
};
