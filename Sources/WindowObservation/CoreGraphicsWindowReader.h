#pragma once

#include "WindowObservation/WindowReadResult.h"

#include <cstdint>
#include <optional>

class WindowListSource;

// Reads the desktop's window list into records of source `coreGraphics`.
class CoreGraphicsWindowReader {
public:
    // `source` must outlive the reader.
    explicit CoreGraphicsWindowReader(const WindowListSource& source) : m_source(source) {}

    // No list gives no windows and no active window.
    WindowReadResult read(std::optional<std::int32_t> frontmostPID, std::int32_t excludingPID) const;

private:
    const WindowListSource& m_source;
};
