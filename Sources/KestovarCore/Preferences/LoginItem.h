#pragma once

#include "KestovarCore/Result.h"

// Whether the program starts when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    // Registers the program when `enabled`, unregisters it otherwise.
    virtual Result<void> apply(bool enabled) = 0;
};
