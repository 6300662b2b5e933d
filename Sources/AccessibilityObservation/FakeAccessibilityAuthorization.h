#pragma once

#include "AccessibilityObservation/AccessibilityAuthorization.h"

#include <optional>

class FakeAccessibilityAuthorization final : public AccessibilityAuthorization {
public:
    explicit FakeAccessibilityAuthorization(bool trusted = false) : m_trusted(trusted) {}

    bool isTrusted() const override { return m_trusted; }
    bool requestAccess() override {
        ++m_requests;
        m_trusted = m_trustedAfterPrompt.value_or(m_trusted);
        return m_trusted;
    }

    void setTrusted(bool trusted) { m_trusted = trusted; }
    // What the user answers to the prompt; unset keeps the trust as it is.
    void setTrustedAfterPrompt(bool trusted) { m_trustedAfterPrompt = trusted; }
    int requests() const { return m_requests; }

private:
    bool m_trusted;
    std::optional<bool> m_trustedAfterPrompt;
    int m_requests = 0;
};
