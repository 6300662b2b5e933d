#include "AccessibilityObservation/AccessibilityWindowReader.h"

#include "AccessibilityObservation/AccessibilitySource.h"

AccessibilityWindowReader::AccessibilityWindowReader(const AccessibilitySource& source,
                                                     float messagingTimeout)
    : m_source(source), m_messagingTimeout(messagingTimeout) {}

std::optional<AccessibilityWindowSnapshot>
AccessibilityWindowReader::readFocusedWindow(std::int32_t processID) const {
    auto window = m_source.focusedWindow(processID);
    if (!window) {
        window = m_source.mainWindow(processID);
    }
    if (!window || !window->position || !window->size) {
        return std::nullopt;
    }
    if (!(window->size->width > 0) || !(window->size->height > 0)) {
        return std::nullopt;
    }
    return AccessibilityWindowSnapshot{
        .title = window->title,
        .frame = Rect::make(*window->position, *window->size).standardized(),
        .isMinimized = window->isMinimized.value_or(false),
        .isFullScreen = window->isFullScreen,
        .role = window->role,
        .subrole = window->subrole,
    };
}
