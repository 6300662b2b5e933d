/*
 * Builds each link once, as a function-local static, on first call; download appends a fragment to
 * home.
 */
#include "KestovarCore/Site.h"

namespace Site {

const std::string& home() {
    static const std::string address = "https://kestovar.app/";
    return address;
}

const std::string& download() {
    static const std::string address = home() + "#download";
    return address;
}

} // namespace Site
