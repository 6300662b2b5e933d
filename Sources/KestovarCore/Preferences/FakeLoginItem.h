#pragma once

#include "KestovarCore/Preferences/LoginItem.h"

#include <optional>
#include <vector>

// Records every call; answers `failure` while one is set.
class FakeLoginItem final : public LoginItem {
public:
    Result<void> apply(bool enabled) override {
        calls.push_back(enabled);
        if (failure) {
            return *failure;
        }
        return {};
    }

    std::vector<bool> calls;
    std::optional<IoError> failure;
};
