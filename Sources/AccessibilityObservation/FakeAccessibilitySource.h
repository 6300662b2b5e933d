#pragma once

#include "AccessibilityObservation/AccessibilitySource.h"

#include <map>
#include <utility>

class FakeAccessibilitySource final : public AccessibilitySource {
public:
    std::optional<AccessibilityWindowAttributes> focusedWindow(std::int32_t processID) const override {
        return find(m_focused, processID);
    }
    std::optional<AccessibilityWindowAttributes> mainWindow(std::int32_t processID) const override {
        return find(m_main, processID);
    }

    void setFocusedWindow(std::int32_t processID, AccessibilityWindowAttributes window) {
        m_focused[processID] = std::move(window);
    }
    void setMainWindow(std::int32_t processID, AccessibilityWindowAttributes window) {
        m_main[processID] = std::move(window);
    }

private:
    using Windows = std::map<std::int32_t, AccessibilityWindowAttributes>;
    static std::optional<AccessibilityWindowAttributes> find(const Windows& windows, std::int32_t processID) {
        const auto it = windows.find(processID);
        return it == windows.end() ? std::nullopt : std::optional(it->second);
    }

    Windows m_focused;
    Windows m_main;
};
