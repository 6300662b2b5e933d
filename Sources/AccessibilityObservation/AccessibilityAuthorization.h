#pragma once

// Whether the program may read other applications' windows. Asked afresh on
// every call.
class AccessibilityAuthorization {
public:
    virtual ~AccessibilityAuthorization() = default;
    virtual bool isTrusted() const = 0;
    // Asks the user to grant access where the desktop has such a prompt, and
    // answers the trust at this moment.
    virtual bool requestAccess() = 0;
};
