#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text handling shared by the readers of tool inputs and the reply builders.
namespace PermissionText {

// Without leading and trailing white space and line breaks.
std::string trim(std::string_view text);

// Without leading and trailing horizontal white space (spaces, tabs and the
// other space separators); line breaks stay.
std::string trimSpaces(std::string_view text);

// The non-empty lines of `text`, split at every line-break form.
std::vector<std::string> lines(std::string_view text);

// `text` with every character that could hide or reorder what the user reads
// shown by a visible stand-in: C0 and C1 controls (tab excepted), DEL, the
// bidirectional embeddings, overrides and isolates and the directional marks.
// A tool input is outside text, and a command on the card the user approves
// must read the way it runs.
std::string visible(std::string_view text);

// Typed characters as a visible form: line breaks, tab, escape, delete and the
// other controls as symbols; text of spaces only as open boxes.
std::string visibleKeystrokes(std::string_view text);

} // namespace PermissionText
