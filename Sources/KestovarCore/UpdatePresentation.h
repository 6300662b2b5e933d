#pragma once

#include "KestovarCore/RawEnum.h"

// How an update found by a scheduled check is presented: the update window in
// front of the user, or only a quiet mark in the status menu.
enum class UpdatePresentation { showWindow, markMenu };

template <>
struct RawCases<UpdatePresentation> {
    static constexpr std::array kCases{
        std::pair{UpdatePresentation::showWindow, std::string_view{"showWindow"}},
        std::pair{UpdatePresentation::markMenu, std::string_view{"markMenu"}},
    };
};

// `immediateFocus`: the update framework's word that the update would come up
// in immediate focus.
constexpr UpdatePresentation decideUpdatePresentation(bool immediateFocus) {
    return immediateFocus ? UpdatePresentation::showWindow : UpdatePresentation::markMenu;
}
