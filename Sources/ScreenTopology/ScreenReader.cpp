#include "ScreenTopology/ScreenReader.h"

#include "ScreenTopology/ScreenSource.h"

#include <algorithm>

namespace {

// The connector name changes when a cable moves to another port, so a screen
// that tells its serial number is known by its make, model and serial instead.
std::string stableID(const ScreenEntry& screen) {
    if (screen.serialNumber.empty()) {
        return screen.name;
    }
    std::string id;
    for (const std::string* part : {&screen.manufacturer, &screen.model, &screen.serialNumber}) {
        if (part->empty()) {
            continue;
        }
        if (!id.empty()) {
            id += ' ';
        }
        id += *part;
    }
    return id;
}

std::optional<Rect> notchFrame(const ScreenEntry& screen, const CoordinateConverter& converter) {
    if (!(screen.safeAreaTopInset > 0) || !screen.auxiliaryTopLeftWidth || !screen.auxiliaryTopRightWidth) {
        return std::nullopt;
    }
    const double width = screen.frame.width - *screen.auxiliaryTopLeftWidth - *screen.auxiliaryTopRightWidth;
    if (!(width > 0)) {
        return std::nullopt;
    }
    const Rect toolkitNotch{screen.frame.minX() + *screen.auxiliaryTopLeftWidth,
                            screen.frame.maxY() - screen.safeAreaTopInset, width, screen.safeAreaTopInset};
    return converter.toQuartz(toolkitNotch);
}

} // namespace

ScreenReader::ScreenReader(const ScreenSource& source, CoordinateConverter converter)
    : m_source(source), m_converter(std::move(converter)) {}

std::vector<DisplaySnapshot> ScreenReader::readDisplays() const {
    std::vector<DisplaySnapshot> displays;
    for (const ScreenEntry& screen : m_source.screens()) {
        std::string id = stableID(screen);
        // Two screens cloned from one EDID would share a settings entry; the
        // later one keeps its connector name instead.
        const auto taken = [&](const std::string& candidate) {
            return std::any_of(displays.begin(), displays.end(),
                               [&](const DisplaySnapshot& d) { return d.id == candidate; });
        };
        if (taken(id)) {
            id = screen.name;
        }
        // A screen that cannot be named cannot keep its settings; leave it out.
        if (id.empty() || taken(id)) {
            continue;
        }
        displays.push_back(DisplaySnapshot{
            .id = std::move(id),
            .name = screen.model.empty() ? screen.name : screen.model,
            .frame = m_converter.toQuartz(screen.frame),
            .visibleFrame = m_converter.toQuartz(screen.visibleFrame),
            .scale = screen.scale,
            .isMain = screen.isPrimary,
            .notchFrame = notchFrame(screen, m_converter),
        });
    }
    return displays;
}

std::optional<Rect> ScreenReader::visibleFrame(const std::string& displayID) const {
    for (const DisplaySnapshot& display : readDisplays()) {
        if (display.id == displayID) {
            return display.visibleFrame;
        }
    }
    return std::nullopt;
}

Point ScreenReader::cursorLocation() const {
    return m_converter.pointToQuartz(m_source.mouseLocation());
}
