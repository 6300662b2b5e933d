#pragma once

#include "KestovarCore/DisplaySnapshot.h"
#include "ScreenTopology/CoordinateConverter.h"

#include <optional>
#include <string>
#include <vector>

class ScreenSource;

// Turns the toolkit's screens into displays in the snapshot's top-left space.
// Nothing is cached: every call lists the screens afresh. Main thread only.
class ScreenReader {
public:
    // `source` must outlive the reader.
    ScreenReader(const ScreenSource& source, CoordinateConverter converter);

    std::vector<DisplaySnapshot> readDisplays() const;
    std::optional<Rect> visibleFrame(const std::string& displayID) const;
    // The pointer in the snapshot's top-left space.
    Point cursorLocation() const;

    const CoordinateConverter& converter() const { return m_converter; }

private:
    const ScreenSource& m_source;
    CoordinateConverter m_converter;
};
