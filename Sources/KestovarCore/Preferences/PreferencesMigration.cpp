/*
 * Checks the marker, opens the former suite, copies each listed key the standard domain lacks,
 * then sets the marker and flushes.
 */
#include "KestovarCore/Preferences/PreferencesMigration.h"

namespace PreferencesMigration {

void run(UserDefaults& standard, const SuiteOpener& openSuite) {
    if (standard.boolean(kMarkerKey).value_or(false)) {
        return;
    }
    const std::unique_ptr<UserDefaults> former = openSuite(kFormerSuite);
    if (!former) {
        return;
    }
    for (const std::string_view key : kCopiedKeys) {
        // `contains` also counts entries the standard domain cannot decode, so those are not
        // overwritten either.
        if (standard.contains(key)) {
            continue;
        }
        if (auto value = former->value(key)) {
            standard.set(key, std::move(*value));
        }
    }
    standard.set(kMarkerKey, true);
    (void)standard.synchronize();
}

} // namespace PreferencesMigration
