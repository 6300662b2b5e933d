#pragma once

#include "WindowObservation/WindowListSource.h"

#include <utility>

class FakeWindowListSource final : public WindowListSource {
public:
    std::optional<std::vector<WindowListEntry>> windowList() const override { return m_entries; }

    void setEntries(std::optional<std::vector<WindowListEntry>> entries) { m_entries = std::move(entries); }

private:
    std::optional<std::vector<WindowListEntry>> m_entries;
};
