#pragma once

#include "ModuleKit/DetailAction.h"
#include "ModuleKit/DetailCommand.h"
#include "ModuleKit/DetailIcon.h"
#include "ModuleKit/DetailMetric.h"
#include "ModuleKit/DetailStep.h"
#include "ModuleKit/GaugeMetric.h"
#include "ModuleKit/RoleColor.h"

#include "KestovarCore/RawEnum.h"

#include <optional>
#include <string>
#include <vector>

// A piece of a row's second line, some with a small gauge.
struct DetailTextRun {
    std::string text{};
    std::optional<GaugeMetric> gauge{};

    bool operator==(const DetailTextRun&) const = default;
};

// A labelled link shown on a row.
struct DetailLocation {
    std::string label{};
    std::string url{};

    bool operator==(const DetailLocation&) const = default;
};

struct DetailSection;

// The fields a row is built from; only `id` and `title` must be given.
struct DetailSectionFields {
    enum class Activity { waiting, working, failed };

    // Unique within the document; modules build it from a section name and a key.
    std::string id{};
    std::string title{};
    std::optional<std::string> subtitle{};
    std::vector<DetailTextRun> subtitleRuns{};
    std::vector<DetailMetric> metrics{};
    // What a click on the row does.
    std::optional<DetailAction> action{};
    std::vector<DetailStep> steps{};
    std::optional<std::string> badge{};
    std::optional<GaugeMetric> badgeGauge{};
    std::optional<Activity> activity{};
    // Offered as a button.
    std::optional<DetailCommand> command{};
    std::vector<DetailAction> actions{};
    // The rows of the submenu.
    std::vector<DetailSection> children{};
    std::optional<DetailLocation> location{};
    std::optional<std::string> footnote{};
    bool isHeading = false;
    // Drawn as plain lines, see `noteLines`.
    bool isNote = false;
    std::optional<DetailIcon> icon{};
    std::optional<RoleColor> swatch{};
    // Performed when the popover opens this row's submenu.
    std::optional<DetailCommand> revealCommand{};

    bool operator==(const DetailSectionFields&) const;
};

// One row of the detail popover.
struct DetailSection : DetailSectionFields {
    // When `subtitleRuns` is not empty, the stored subtitle is their texts joined
    // with nothing between them and any subtitle given is dropped.
    explicit DetailSection(DetailSectionFields fields);

    bool hasSubmenu() const { return !children.empty(); }

    // The title, then the non-empty lines of the subtitle.
    std::vector<std::string> noteLines() const;

    bool operator==(const DetailSection&) const = default;
};

template <>
struct RawCases<DetailSection::Activity> {
    static constexpr std::array kCases{
        std::pair{DetailSection::Activity::waiting, std::string_view{"waiting"}},
        std::pair{DetailSection::Activity::working, std::string_view{"working"}},
        std::pair{DetailSection::Activity::failed, std::string_view{"failed"}},
    };
};
