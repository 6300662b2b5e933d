/*
 * Derives the inline display text and an expired copy of a held permission request.
 */
#include "ModuleKit/PendingPermission.h"

#include "ModuleKit/PermissionText.h"

std::string PendingPermission::inlineSummary() const {
    if (files.empty()) {
        return summary;
    }
    std::string names;
    // Files are joined in order with ", ", each made visible: ["a.txt", "b.txt"] gives "a.txt,
    // b.txt".
    for (const auto& file : files) {
        if (!names.empty()) {
            names += ", ";
        }
        names += PermissionText::visible(file);
    }
    return names;
}

// The copy stays listed but isAnswerable() turns false.
PendingPermission PendingPermission::expired() const {
    PendingPermission copy = *this;
    copy.isExpired = true;
    return copy;
}
