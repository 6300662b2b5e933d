#pragma once

#include <string>

// The product's public web links.
namespace Site {

// The front page of the product's web site.
const std::string& home();
// The download section of that page.
const std::string& download();

} // namespace Site
