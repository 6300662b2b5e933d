#pragma once

#include "ModuleKit/GaugeMetric.h"

#include <optional>
#include <string>

// One label and value line of a detail row, optionally with a gauge.
struct DetailMetric {
    std::string id{};
    std::string label{};
    std::string value{};
    // A further remark on the value.
    std::optional<std::string> detail{};
    std::optional<GaugeMetric> gauge{};

    bool operator==(const DetailMetric&) const = default;
};
