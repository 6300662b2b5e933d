#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cuts a shell command line into its simple commands ("segments"), each a list
// of words with the shell's quoting removed. Not a shell parser: it knows just
// enough quoting, substitution, comment and here-document syntax to find where
// one command ends and the next begins, including commands nested in
// substitutions. Never fails and never runs anything.
namespace ShellSegments {

// Segments in reading order; every segment has at least one word, and a word
// may be empty (the quoted empty text).
std::vector<std::vector<std::string>> split(std::string_view command);

} // namespace ShellSegments
