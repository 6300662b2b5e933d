#include "ModuleKit/ModuleConfiguration.h"

// The transparent comparator lets a string_view id be looked up without first building a string.
std::string ModuleConfiguration::value(std::string_view settingID, std::string_view fallback) const {
    if (auto it = values.find(settingID); it != values.end()) {
        return it->second;
    }
    return std::string(fallback);
}
