/*
 * Holds the drawable forms of one module snapshot. `withSignal` returns a changed copy and leaves
 * the original alone, and `primaryGauge` picks one gauge from the ordered list.
 */
#include "ModuleKit/SnapshotVariants.h"

SnapshotVariants SnapshotVariants::withSignal(std::optional<ChangeSignal> newSignal) const {
    SnapshotVariants copy = *this;
    copy.signal = std::move(newSignal);
    return copy;
}

std::optional<GaugeMetric> SnapshotVariants::primaryGauge() const {
    for (const GaugeMetric& gauge : gauges) {
        if (gauge.isEmphasized) {
            return gauge;
        }
    }
    const GaugeMetric* fullest = nullptr;
    for (const GaugeMetric& gauge : gauges) {
        if (!fullest || gauge.fraction > fullest->fraction) {
            fullest = &gauge;
        }
    }
    if (!fullest) {
        return std::nullopt;
    }
    return *fullest;
}
