#pragma once

#include "ModuleKit/ModuleGroup.h"

#include <string>
#include <vector>

// One notch tab as the notch editors show it, hidden members included.
struct NotchEditingTab {
    std::string key;                       // the tab key
    ModuleGroup group = ModuleGroup::none; // the group of the tab's first member
    std::vector<std::string> ids;          // members in the order shown

    friend bool operator==(const NotchEditingTab&, const NotchEditingTab&) = default;
};
