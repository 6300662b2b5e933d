#pragma once

#include "ModuleKit/DetailCommand.h"
#include "ModuleKit/HostEvent.h"
#include "ModuleKit/KestovarModule.h"
#include "ModuleKit/ModuleConfiguration.h"
#include "ModuleKit/ModuleContext.h"
#include "ModuleKit/ModuleSnapshot.h"
#include "ModuleKit/SnapshotPrioritizer.h"

#include "KestovarCore/Clock.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The one object between the host and the modules: registers them, publishes
// host events, keeps each module's latest snapshot and routes commands.
// Main thread only, except `perform`, which may be called from any thread.
// Nothing is ever unregistered or forgotten.
class ModuleEventBus {
public:
    // `mainThread` carries commands onto the main thread.
    ModuleEventBus(SnapshotPrioritizer prioritizer, Scheduler& mainThread);

    ModuleEventBus(const ModuleEventBus&) = delete;
    ModuleEventBus& operator=(const ModuleEventBus&) = delete;

    // Appends the module unless one with the same id is registered; then the
    // first stays and this one is dropped silently.
    void registerModule(std::shared_ptr<KestovarModule> module);
    const std::vector<std::shared_ptr<KestovarModule>>& registeredModules() const { return m_modules; }
    std::vector<std::string> registeredModuleIDs() const;

    // Asks every module once per event, events outer, modules inner, each with
    // its own configuration (empty when the map has none). A module that
    // answers nothing keeps the snapshot it had.
    void publish(const std::vector<HostEvent>& events, const ModuleContext& context,
                 const ModuleConfigurations& configurations);

    // The held snapshots that are still valid at `now`, in rank order.
    std::vector<ModuleSnapshot> rankedSnapshots(Clock::TimePoint now) const;

    // Hands the command to the first module whose id is its `moduleID`, on the
    // main thread, and calls `done` there when that module has finished; at
    // once when no module matches. Publications may run while a module works.
    void perform(DetailCommand command, KestovarModule::Completion done = {});

private:
    void performOnMainThread(DetailCommand command, KestovarModule::Completion done);

    SnapshotPrioritizer m_prioritizer;
    Scheduler& m_mainThread;
    std::vector<std::shared_ptr<KestovarModule>> m_modules;
    std::vector<std::string> m_moduleIDs; // parallel to m_modules, read once at registration
    std::map<std::string, ModuleSnapshot, std::less<>> m_latestSnapshots;
    // Lets commands posted to the main thread notice that the bus is gone.
    std::shared_ptr<ModuleEventBus*> m_self;
};
