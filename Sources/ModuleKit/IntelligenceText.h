#pragma once

#include "ModuleKit/IntelligenceRequest.h"

#include <string>
#include <string_view>

// Text rules for what goes to the on-device model. Counts are user-perceived
// characters; pure, any thread.
namespace IntelligenceText {

// At most `maximumCharacters` of `text`, keeping its start or its end, cut
// at a line boundary where that is possible: the partial line at the cut and
// its line break are dropped. A text that fits is returned unchanged; a
// maximum below 1 gives the empty text.
std::string fitting(std::string_view text, int maximumCharacters, IntelligenceRequest::Edge keeping);

} // namespace IntelligenceText
