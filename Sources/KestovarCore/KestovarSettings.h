#pragma once

#include "KestovarCore/AppLanguage.h"
#include "KestovarCore/DisplaySettings.h"
#include "KestovarCore/NotchPreferences.h"
#include "KestovarCore/PlacementMode.h"
#include "KestovarCore/RawEnum.h"
#include "KestovarCore/WidgetSettings.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Every user choice of the program, as one value. Stored as one JSON object
// whose keys are the field names; decoding is tolerant key by key, so a
// damaged member only returns that member to its default.
struct KestovarSettings {
    // Whether the widgets follow the display in focus or stay on one display.
    struct Visibility {
        std::optional<std::string> pinnedDisplayID; // absent: follows focus

        static Visibility followsFocus() { return {}; }
        static Visibility pinned(std::string displayID) { return {std::move(displayID)}; }
        bool isPinned() const { return pinnedDisplayID.has_value(); }

        friend bool operator==(const Visibility&, const Visibility&) = default;
    };
    enum class HoverBehavior { expands, staysCompact };
    enum class BubbleSize { small, medium, large };
    // Stored by the capitalised sound name ("Tink"), "none" for none.
    enum class AlertSound { none, tink, submarine, sosumi };

    Visibility visibility;
    PlacementMode placementMode = PlacementMode::automatic;
    HoverBehavior hoverBehavior = HoverBehavior::expands;
    BubbleSize bubbleSize = BubbleSize::medium;
    bool hidesWhenActiveWindowIsFullScreen = false;
    bool hidesWhenScreenIsLocked = true;
    bool launchesAtLogin = false;
    bool reducesMotion = false;
    AlertSound questionSound = AlertSound::none;
    std::optional<AppLanguage> language;             // absent: follow the system
    std::map<std::string, DisplaySettings> displays; // by display id
    std::map<std::string, WidgetSettings> widgets;   // by module id
    NotchPreferences notch;
    bool usesAppleIntelligence = true; // the on-device language model may explain
    bool verboseLogging = false;
    bool groupsDravennSessions = true;

    // Nothing only when `json` is not an object; every member decodes on its own.
    static std::optional<KestovarSettings> fromJson(const nlohmann::json& json);
    // Every member, except "language" while it is absent.
    nlohmann::json toJson() const;

    // The display's entry, or the lookup default.
    DisplaySettings displaySettings(const std::string& displayID) const;
    // The module's entry, or the lookup default (enabled, no options).
    WidgetSettings widgetSettings(const std::string& moduleID) const;
    DisplaySettings::Visibility visibilityOn(const std::string& displayID) const;
    bool isWidgetEnabled(const std::string& moduleID, const std::string& displayID) const;
    bool allowsSurface(const std::string& displayID) const;
    // The ids of `among`, in order, that get a surface on this refresh.
    std::vector<std::string> displaysToRender(const std::string& activeDisplayID,
                                              const std::vector<std::string>& among,
                                              const std::vector<std::string>& moduleIDs,
                                              const std::optional<std::string>& fullScreenDisplayID) const;

    friend bool operator==(const KestovarSettings&, const KestovarSettings&) = default;
};

template <>
struct RawCases<KestovarSettings::HoverBehavior> {
    static constexpr std::array kCases{
        std::pair{KestovarSettings::HoverBehavior::expands, std::string_view{"expands"}},
        std::pair{KestovarSettings::HoverBehavior::staysCompact, std::string_view{"staysCompact"}},
    };
};

template <>
struct RawCases<KestovarSettings::BubbleSize> {
    static constexpr std::array kCases{
        std::pair{KestovarSettings::BubbleSize::small, std::string_view{"small"}},
        std::pair{KestovarSettings::BubbleSize::medium, std::string_view{"medium"}},
        std::pair{KestovarSettings::BubbleSize::large, std::string_view{"large"}},
    };
};

template <>
struct RawCases<KestovarSettings::AlertSound> {
    static constexpr std::array kCases{
        std::pair{KestovarSettings::AlertSound::none, std::string_view{"none"}},
        std::pair{KestovarSettings::AlertSound::tink, std::string_view{"Tink"}},
        std::pair{KestovarSettings::AlertSound::submarine, std::string_view{"Submarine"}},
        std::pair{KestovarSettings::AlertSound::sosumi, std::string_view{"Sosumi"}},
    };
};

// Display names are looked up in KestovarCore's string table at each call.
std::string displayName(KestovarSettings::HoverBehavior behavior);
std::string displayName(KestovarSettings::BubbleSize size);
std::string displayName(KestovarSettings::AlertSound sound);

// Side in points of one bubble's square panel.
constexpr double panelSide(KestovarSettings::BubbleSize size) {
    switch (size) {
    case KestovarSettings::BubbleSize::small:
        return 220;
    case KestovarSettings::BubbleSize::medium:
        return 280;
    case KestovarSettings::BubbleSize::large:
        return 340;
    }
    return 280;
}

// The system sound to play; nothing for `none`.
constexpr std::optional<std::string_view> systemName(KestovarSettings::AlertSound sound) {
    if (sound == KestovarSettings::AlertSound::none) {
        return std::nullopt;
    }
    return rawValue(sound);
}
