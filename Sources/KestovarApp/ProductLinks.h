#pragma once

#include <string>

// The product's web links, opened in the user's browser.
namespace ProductLinks {

// Only http and https addresses leave the program.
bool isWebAddress(const std::string& address);
// Opens the address in the user's browser; false when refused or not opened.
bool open(const std::string& address);

} // namespace ProductLinks
