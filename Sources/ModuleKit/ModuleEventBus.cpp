#include "ModuleKit/ModuleEventBus.h"

#include <algorithm>

ModuleEventBus::ModuleEventBus(SnapshotPrioritizer prioritizer, Scheduler& mainThread)
    : m_prioritizer(prioritizer), m_mainThread(mainThread), m_self(std::make_shared<ModuleEventBus*>(this)) {}

void ModuleEventBus::registerModule(std::shared_ptr<KestovarModule> module) {
    if (!module) {
        return;
    }
    std::string id = module->id();
    if (std::find(m_moduleIDs.begin(), m_moduleIDs.end(), id) != m_moduleIDs.end()) {
        return;
    }
    m_modules.push_back(std::move(module));
    m_moduleIDs.push_back(std::move(id));
}

std::vector<std::string> ModuleEventBus::registeredModuleIDs() const {
    return m_moduleIDs;
}

void ModuleEventBus::publish(const std::vector<HostEvent>& events, const ModuleContext& context,
                             const ModuleConfigurations& configurations) {
    if (events.empty()) {
        return;
    }
    // One context per module for the whole publication; the workspace is copied once each.
    std::vector<ModuleContext> contexts;
    contexts.reserve(m_modules.size());
    for (const std::string& id : m_moduleIDs) {
        auto configuration = configurations.find(id);
        contexts.push_back(
            {context.workspace, context.placement,
             configuration != configurations.end() ? configuration->second : ModuleConfiguration{}});
    }
    for (HostEvent event : events) {
        // By index: a module may register another while it handles an event.
        for (std::size_t i = 0; i < contexts.size(); ++i) {
            std::shared_ptr<KestovarModule> module = m_modules[i];
            std::optional<ModuleSnapshot> snapshot = module->handle(event, contexts[i]);
            if (!snapshot) {
                continue;
            }
            m_latestSnapshots.insert_or_assign(m_moduleIDs[i], snapshot->grouped(module->group()));
        }
    }
}

std::vector<ModuleSnapshot> ModuleEventBus::rankedSnapshots(Clock::TimePoint now) const {
    std::vector<ModuleSnapshot> snapshots;
    snapshots.reserve(m_latestSnapshots.size());
    // Registration order, so that the stable sort's last resort does not depend on the map.
    for (const std::string& id : m_moduleIDs) {
        if (auto it = m_latestSnapshots.find(id); it != m_latestSnapshots.end()) {
            snapshots.push_back(it->second);
        }
    }
    return m_prioritizer.rank(std::move(snapshots), now);
}

void ModuleEventBus::perform(DetailCommand command, KestovarModule::Completion done) {
    if (!done) {
        done = [] {}; // modules may call it unconditionally
    }
    std::weak_ptr<ModuleEventBus*> self = m_self;
    m_mainThread.postToMain([self, command = std::move(command), done = std::move(done)]() mutable {
        if (auto bus = self.lock()) {
            (*bus)->performOnMainThread(std::move(command), std::move(done));
        } else {
            done();
        }
    });
}

void ModuleEventBus::performOnMainThread(DetailCommand command, KestovarModule::Completion done) {
    auto match = std::find(m_moduleIDs.begin(), m_moduleIDs.end(), command.moduleID);
    if (match == m_moduleIDs.end()) {
        done();
        return;
    }
    // The completion holds nothing of the bus, so a module may finish after the
    // bus is gone; the module itself must not be touched by work that outlives it.
    m_modules[static_cast<std::size_t>(match - m_moduleIDs.begin())]->perform(std::move(command),
                                                                              std::move(done));
}
