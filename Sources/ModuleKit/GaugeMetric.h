#pragma once

#include <unicode/uversion.h>

#include <optional>
#include <string>

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

// The stored fields of a gauge; `GaugeMetric` is built from them.
struct GaugeMetricFields {
    enum class Tone { normal, warning, critical };
    // Pressure: a level that grows more alarming as it fills; progress: a completion.
    enum class Scale { pressure, progress };

    std::string id{};
    std::string label{};
    double fraction = 0;
    std::optional<std::string> caption{};
    Tone tone = Tone::normal;
    bool isEmphasized = false;
    // Replaces the percentage in `readout`.
    std::optional<std::string> display{};
    Scale scale = Scale::pressure;
    // Drawn as a text line (label and reading) instead of a bar.
    bool isTextual = false;
    std::optional<std::string> compactLabel{};

    bool operator==(const GaugeMetricFields&) const = default;
};

// One proportion with its label, tone and reading. `fraction` always lies in 0…1.
struct GaugeMetric : GaugeMetricFields {
    explicit GaugeMetric(GaugeMetricFields fields);

    // `display` when present, else the whole percent in the interface
    // language's locale (`Localization::locale()`).
    std::string readout() const;
    std::string readout(const icu::Locale& locale) const;

    bool operator==(const GaugeMetric&) const = default;
};

// 0 for anything not above 0 (negative zero and NaN included), 1 above 1.
double clampedGaugeFraction(double fraction);
