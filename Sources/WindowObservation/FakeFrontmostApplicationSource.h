#pragma once

#include "WindowObservation/FrontmostApplicationSource.h"

#include <utility>

class FakeFrontmostApplicationSource final : public FrontmostApplicationSource {
public:
    explicit FakeFrontmostApplicationSource(std::int32_t ownProcessID = 1) : m_ownProcessID(ownProcessID) {}

    std::optional<FrontmostApplication> frontmostApplication() const override { return m_frontmost; }
    std::int32_t ownProcessID() const override { return m_ownProcessID; }

    void setFrontmostApplication(std::optional<FrontmostApplication> application) {
        m_frontmost = std::move(application);
    }

private:
    std::optional<FrontmostApplication> m_frontmost;
    std::int32_t m_ownProcessID;
};
