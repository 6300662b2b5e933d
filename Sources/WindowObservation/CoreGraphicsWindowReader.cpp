/*
 * Reads the source's window list once and filters it through `WindowEntryRules`; a source with no
 * list gives an empty result with no active window.
 */
#include "WindowObservation/CoreGraphicsWindowReader.h"

#include "WindowObservation/WindowEntryRules.h"
#include "WindowObservation/WindowListSource.h"

WindowReadResult CoreGraphicsWindowReader::read(std::optional<std::int32_t> frontmostPID,
                                                std::int32_t excludingPID) const {
    const auto entries = m_source.windowList();
    if (!entries) {
        return {};
    }
    return WindowEntryRules::apply(*entries, frontmostPID, excludingPID);
}
