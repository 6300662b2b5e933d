#pragma once

#include "KestovarCore/RawEnum.h"

#include <string_view>

// Which reading produced a window record.
enum class WindowObservationSource { coreGraphics, accessibility };

template <>
struct RawCases<WindowObservationSource> {
    static constexpr std::array kCases{
        std::pair{WindowObservationSource::coreGraphics, std::string_view{"coreGraphics"}},
        std::pair{WindowObservationSource::accessibility, std::string_view{"accessibility"}},
    };
};

// Fixed texts, shown as they stand in every interface language.
constexpr std::string_view displayName(WindowObservationSource source) {
    switch (source) {
    case WindowObservationSource::coreGraphics:
        return "Core Graphics";
    case WindowObservationSource::accessibility:
        return "Acessibilidade";
    }
    return {};
}
