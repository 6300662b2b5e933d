/*
 * Looks up one environment variable by name, copying its value; an unset variable yields nothing.
 */
#include "KestovarCore/ProcessEnvironment.h"

#include <cstdlib>

namespace ProcessEnvironment {

std::optional<std::string> variable(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) {
        return std::string(value);
    }
    return std::nullopt;
}

} // namespace ProcessEnvironment
