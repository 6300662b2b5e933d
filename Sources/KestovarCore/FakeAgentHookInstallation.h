/*
 * Test double whose isInstalled answers whatever the test last set.
 */
#pragma once

#include "KestovarCore/AgentHookInstallation.h"

#include <atomic>

class FakeAgentHookInstallation final : public AgentHookInstallation {
public:
    explicit FakeAgentHookInstallation(bool installed = false) : m_installed(installed) {}

    bool isInstalled() const override { return m_installed; }
    void setInstalled(bool installed) { m_installed = installed; }

private:
    /* Atomic, so setInstalled may run while other threads read it. */
    std::atomic<bool> m_installed;
};
