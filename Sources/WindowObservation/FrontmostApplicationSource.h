#pragma once

#include "WindowObservation/FrontmostApplication.h"

#include <cstdint>
#include <optional>

// The application the user works in, and this program's own process. Main thread only.
class FrontmostApplicationSource {
public:
    virtual ~FrontmostApplicationSource() = default;
    virtual std::optional<FrontmostApplication> frontmostApplication() const = 0;
    virtual std::int32_t ownProcessID() const = 0;
};
