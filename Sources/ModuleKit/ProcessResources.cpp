#include "ModuleKit/ProcessResources.h"

std::optional<double> ProcessResources::cpuPercent(double previous, double current, double elapsed) {
    // Written so that a NaN anywhere fails the comparisons and gives nothing.
    if (!(elapsed >= shortestWindow)) {
        return std::nullopt;
    }
    const double used = current - previous;
    if (!(used >= 0)) {
        return std::nullopt;
    }
    return used / elapsed * 100;
}
