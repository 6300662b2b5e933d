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
    const std::vector<ScreenEntry> screens = m_source.screens();
    for (std::size_t index = 0; index < screens.size(); ++index) {
        const ScreenEntry& screen = screens[index];
        const auto taken = [&](const std::string& candidate) {
            return candidate.empty() ||
                   std::any_of(displays.begin(), displays.end(),
                               [&](const DisplaySnapshot& d) { return d.id == candidate; });
        };
        // Two screens cloned from one EDID would share a settings entry: the
        // later one keeps its output name; a screen without any name (as
        // under offscreen) is known by its place in the list.
        std::string id = stableID(screen);
        for (const std::string& fallback : {screen.name, std::to_string(index)}) {
            if (taken(id)) {
                id = fallback;
            }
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
