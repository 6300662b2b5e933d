/*
 * Drives ModuleEventBus with scripted fake modules and a ManualClock used as the main thread.
 * publish hands each event to each registered module with that module's own configuration and
 * keeps the latest snapshot each module returned, stamped with the module's group. rankedSnapshots
 * then filters those snapshots by time to live at a given moment. perform queues a command on the
 * main-thread clock and routes it by module id when runDue runs, and the completion it hands the
 * module still fires if the bus is gone by then.
 */
#include "ModuleKit/ModuleEventBus.h"

#include "KestovarCore/ManualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A fixed moment away from the epoch. Snapshots made by the helper below are stamped with it, and
// tests move time relative to it.
const Clock::TimePoint kNow = Clock::TimePoint{} + 1'000'000s;

// One handle call as the module saw it, so tests can check the order, the event and the context
// that was passed.
struct Call {
    std::string module;
    HostEvent event;
    ModuleConfiguration configuration;
    std::optional<SurfacePlacement> placement;
};

// A scriptable module that writes down every call into a shared journal.
class FakeModule final : public KestovarModule {
public:
    FakeModule(std::string id, ModuleGroup group, std::vector<Call>& journal)
        : m_id(std::move(id)), m_group(group), m_journal(journal) {}

    std::string id() const override { return m_id; }
    std::string displayName() const override { return m_id; }
    std::string summary() const override { return "fake"; }
    ModuleGroup group() const override { return m_group; }

    // Records the call before answering, so the journal also shows calls that return nothing.
    std::optional<ModuleSnapshot> handle(HostEvent event, const ModuleContext& context) override {
        m_journal.push_back({m_id, event, context.configuration, context.placement});
        return answer;
    }

    // With holdCompletion set, the completion is kept in pending for the test to call later;
    // otherwise it runs before perform returns.
    void perform(DetailCommand command, Completion done) override {
        performed.push_back(command.id);
        if (holdCompletion) {
            pending = std::move(done);
        } else {
            done();
        }
    }

    // This is nullopt by default, so a module whose answer is never set never contributes a
    // snapshot.
    std::optional<ModuleSnapshot> answer;
    std::vector<std::string> performed;
    bool holdCompletion = false;
    Completion pending;

private:
    std::string m_id;
    ModuleGroup m_group;
    std::vector<Call>& m_journal;
};

// Builds a snapshot generated at kNow with a fixed compact variant. A ttl in seconds is converted
// to ModuleSnapshot::Seconds, and none leaves ttl empty.
ModuleSnapshot snapshot(std::string id, ModuleState state, int priority,
                        std::optional<double> ttl = std::nullopt, ModuleGroup group = ModuleGroup::none) {
    return {.id = std::move(id),
            .state = state,
            .priority = priority,
            .generatedAt = kNow,
            .ttl = ttl ? std::optional<ModuleSnapshot::Seconds>(*ttl) : std::nullopt,
            .variants = {.compact = {"T", "V", "S"}},
            .group = group};
}

class ModuleEventBusTests : public testing::Test {
protected:
    // All modules share the fixture's journal, so calls from every module land in one ordered
    // list.
    std::shared_ptr<FakeModule> add(std::string id, ModuleGroup group = ModuleGroup::none) {
        auto module = std::make_shared<FakeModule>(std::move(id), group, journal);
        bus.registerModule(module);
        return module;
    }

    void publish(std::vector<HostEvent> events, ModuleConfigurations configurations = {}) {
        bus.publish(events, context, configurations);
    }

    std::vector<std::string> rankedIDs(Clock::TimePoint now = kNow) {
        std::vector<std::string> out;
        for (const ModuleSnapshot& s : bus.rankedSnapshots(now)) {
            out.push_back(s.id);
        }
        return out;
    }

    ManualClock mainThread;
    // The bus posts performed commands to mainThread, and they run only when a test calls runDue.
    ModuleEventBus bus{SnapshotPrioritizer{}, mainThread};
    ModuleContext context;
    std::vector<Call> journal;
};

} // namespace

TEST_F(ModuleEventBusTests, DuplicateIDKeepsTheFirstModule) {
    auto first = add("kestovar.cpu");
    auto second = add("kestovar.cpu");
    // The second registration with the same id is dropped rather than replacing the first.
    ASSERT_EQ(bus.registeredModules().size(), 1u);
    EXPECT_EQ(bus.registeredModules()[0], first);
    EXPECT_EQ(bus.registeredModuleIDs(), std::vector<std::string>{"kestovar.cpu"});

    publish({HostEvent::refreshRequested});
    bus.perform({.id = "x:1", .moduleID = "kestovar.cpu", .title = "X"});
    mainThread.runDue();
    // A single handle call shows that the duplicate never receives events either.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(first->performed, std::vector<std::string>{"x:1"});
    EXPECT_TRUE(second->performed.empty());
}

TEST_F(ModuleEventBusTests, EmptyEventListAsksNoModule) {
    auto cpu = add("kestovar.cpu");
    cpu->answer = snapshot("kestovar.cpu", ModuleState::active, 10);
    publish({});
    // With no events, no module is asked, so the prepared answer is never stored.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(bus.rankedSnapshots(kNow).empty());
}

TEST_F(ModuleEventBusTests, EventsAreOuterAndModulesInnerInRegistrationOrder) {
    add("a");
    add("b");
    add("c");
    publish({HostEvent::hostStarted, HostEvent::displayChanged});
    std::vector<std::pair<std::string, HostEvent>> order;
    for (const Call& call : journal) {
        order.emplace_back(call.module, call.event);
    }
    EXPECT_EQ(order, (std::vector<std::pair<std::string, HostEvent>>{{"a", HostEvent::hostStarted},
                                                                     {"b", HostEvent::hostStarted},
                                                                     {"c", HostEvent::hostStarted},
                                                                     {"a", HostEvent::displayChanged},
                                                                     {"b", HostEvent::displayChanged},
                                                                     {"c", HostEvent::displayChanged}}));
}

TEST_F(ModuleEventBusTests, EachModuleSeesItsOwnConfigurationAndTheSharedPlacement) {
    add("kestovar.cpu");
    add("kestovar.memory");
    context.placement = SurfacePlacement{.displayID = "1", .frame = {10, 20, 30, 40}};
    // The context's own configuration is replaced: each module gets the entry for its id from the
    // map, or an empty configuration when the map has none.
    context.configuration = ModuleConfiguration{{{"ignored", "by the bus"}}};
    publish({HostEvent::layoutChanged}, {{"kestovar.cpu", ModuleConfiguration{{{"display", "bars"}}}}});
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].configuration.value("display", "percent"), "bars");
    EXPECT_EQ(journal[1].configuration, ModuleConfiguration{});
    EXPECT_EQ(journal[1].configuration.value("display", "percent"), "percent");
    EXPECT_EQ(journal[0].placement, context.placement);
    EXPECT_EQ(journal[1].placement, context.placement);
}

TEST_F(ModuleEventBusTests, SilentModuleKeepsItsSnapshotUntilItsTimeToLiveRunsOut) {
    auto cpu = add("kestovar.cpu");
    auto idle = add("kestovar.idle");
    cpu->answer = snapshot("kestovar.cpu", ModuleState::active, 10, 10.0);
    publish({HostEvent::refreshRequested});
    cpu->answer = std::nullopt;
    publish({HostEvent::refreshRequested});

    // The snapshot was generated at kNow with a ttl of 10 seconds, so it still shows at kNow+10
    // and is gone at kNow+11. The second publish returned nothing, so the first snapshot was kept
    // rather than cleared.
    EXPECT_EQ(rankedIDs(kNow + 10s), std::vector<std::string>{"kestovar.cpu"});
    EXPECT_TRUE(rankedIDs(kNow + 11s).empty()) << "expired, though still held";

    cpu->answer = snapshot("kestovar.cpu", ModuleState::quiet, 0, 10.0);
    // A fresh generatedAt restarts the ttl, so the new snapshot shows at kNow+11.
    cpu->answer->generatedAt = kNow + 11s;
    publish({HostEvent::moduleDataChanged});
    EXPECT_EQ(rankedIDs(kNow + 11s), std::vector<std::string>{"kestovar.cpu"});
}

TEST_F(ModuleEventBusTests, LastAnsweringEventWins) {
    auto cpu = add("kestovar.cpu");
    // Answers the first event only.
    class OnceModule final : public KestovarModule {
    public:
        std::string id() const override { return "once"; }
        std::string displayName() const override { return "Once"; }
        std::string summary() const override { return ""; }
        std::optional<ModuleSnapshot> handle(HostEvent event, const ModuleContext&) override {
            if (event != HostEvent::hostStarted) {
                return std::nullopt;
            }
            return snapshot("once", ModuleState::success, static_cast<int>(event));
        }
    };
    bus.registerModule(std::make_shared<OnceModule>());
    cpu->answer = snapshot("kestovar.cpu", ModuleState::active, 1);
    // cpu answers both events, while once answers only the first. Once's snapshot from hostStarted
    // survives the later nullopt, so both modules appear.
    publish({HostEvent::hostStarted, HostEvent::refreshRequested});
    auto ranked = bus.rankedSnapshots(kNow);
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(ranked[1].id, "once");
    EXPECT_EQ(ranked[1].state, ModuleState::success);
}

TEST_F(ModuleEventBusTests, StoredSnapshotTakesTheModulesGroupAndKeepsItsOwnID) {
    auto cpu = add("kestovar.cpu", ModuleGroup::system);
    auto other = add("kestovar.other", ModuleGroup::code);
    // The snapshot asks for agents but is stored under the module's system group, while the other
    // module's snapshot keeps the id it chose.
    cpu->answer = snapshot("kestovar.cpu", ModuleState::active, 5, std::nullopt, ModuleGroup::agents);
    other->answer = snapshot("renamed", ModuleState::quiet, 5);
    publish({HostEvent::refreshRequested});
    auto ranked = bus.rankedSnapshots(kNow);
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(ranked[0].id, "kestovar.cpu");
    EXPECT_EQ(ranked[0].group, ModuleGroup::system);
    EXPECT_EQ(ranked[1].id, "renamed");
    EXPECT_EQ(ranked[1].group, ModuleGroup::code);

    // Keyed by the module, so the next answer replaces it whatever its id.
    other->answer = snapshot("renamed-again", ModuleState::quiet, 5);
    publish({HostEvent::refreshRequested});
    EXPECT_EQ(rankedIDs(), (std::vector<std::string>{"kestovar.cpu", "renamed-again"}));
}

TEST_F(ModuleEventBusTests, ModuleThatNeverAnsweredDoesNotAppear) {
    auto cpu = add("kestovar.cpu");
    add("kestovar.memory");
    cpu->answer = snapshot("kestovar.cpu", ModuleState::critical, 0);
    publish({HostEvent::refreshRequested});
    EXPECT_EQ(rankedIDs(), std::vector<std::string>{"kestovar.cpu"});
}

TEST_F(ModuleEventBusTests, CommandGoesToTheModuleThatMadeIt) {
    auto github = add("kestovar.github");
    auto ports = add("kestovar.ports");
    // The row's command, as the ports module put it into its detail document.
    DetailCommand stop{.id = CommandID::make("stop", "3000"), .moduleID = "kestovar.ports", .title = "Stop"};
    ports->answer = snapshot("kestovar.ports", ModuleState::active, 0);
    ports->answer->variants.detail = DetailVariant{
        .title = "Servers", .sections = {DetailSection({.id = "s", .title = "vite", .command = stop})}};
    publish({HostEvent::refreshRequested});

    // The command is taken back out of the ranked snapshot's detail section, as a popover would
    // hand it over.
    DetailCommand fromPopover = *bus.rankedSnapshots(kNow)[0].variants.detail->sections[0].command;
    int completions = 0;
    bus.perform(fromPopover, [&] { ++completions; });
    EXPECT_TRUE(ports->performed.empty()) << "carried to the main thread first";
    mainThread.runDue();
    // CommandID::make joins its parts into stop:3000, and only the module named by moduleID
    // receives the command.
    EXPECT_EQ(ports->performed, std::vector<std::string>{"stop:3000"});
    EXPECT_TRUE(github->performed.empty());
    EXPECT_EQ(completions, 1);
}

TEST_F(ModuleEventBusTests, CompletionWaitsForTheModuleAndPublicationsRunMeanwhile) {
    auto ports = add("kestovar.ports");
    ports->holdCompletion = true;
    int completions = 0;
    bus.perform({.id = "stop:3000", .moduleID = "kestovar.ports", .title = "Stop"}, [&] { ++completions; });
    mainThread.runDue();
    // The module has the command but is holding its completion, so the caller's callback has not
    // run yet.
    EXPECT_EQ(completions, 0);

    ports->answer = snapshot("kestovar.ports", ModuleState::quiet, 0);
    publish({HostEvent::moduleDataChanged});
    EXPECT_EQ(rankedIDs(), std::vector<std::string>{"kestovar.ports"});

    // Calling the held completion is what finally reaches the caller.
    ports->pending();
    EXPECT_EQ(completions, 1);
}

TEST_F(ModuleEventBusTests, CommandForAnUnknownModuleCompletesWithoutEffect) {
    auto cpu = add("kestovar.cpu");
    int completions = 0;
    // No module has this id. The completion still runs once after runDue, and no other module is
    // asked.
    bus.perform({.id = "open:1", .moduleID = "kestovar.github", .title = "Open"}, [&] { ++completions; });
    mainThread.runDue();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(cpu->performed.empty());
}

TEST_F(ModuleEventBusTests, ModuleMayFinishAfterTheBusIsGone) {
    auto ports = std::make_shared<FakeModule>("kestovar.ports", ModuleGroup::code, journal);
    ports->holdCompletion = true;
    int completions = 0;
    {
        ModuleEventBus local{SnapshotPrioritizer{}, mainThread};
        local.registerModule(ports);
        local.perform({.id = "stop:1", .moduleID = "kestovar.ports", .title = "Stop"},
                      [&] { ++completions; });
        // The bus is destroyed while the module still holds the completion.
        mainThread.runDue();
    }
    // The completion must not depend on the bus, since it is called after the bus is gone.
    ports->pending();
    EXPECT_EQ(completions, 1);
}

TEST_F(ModuleEventBusTests, CommandPostedBeforeTheBusIsGoneStillCompletes) {
    int completions = 0;
    {
        ModuleEventBus local{SnapshotPrioritizer{}, mainThread};
        local.registerModule(std::make_shared<FakeModule>("kestovar.ports", ModuleGroup::code, journal));
        local.perform({.id = "stop:1", .moduleID = "kestovar.ports", .title = "Stop"},
                      [&] { ++completions; });
    }
    // The command was queued while the bus existed, and running it after the bus is gone must
    // still call the completion once.
    mainThread.runDue();
    EXPECT_EQ(completions, 1);
}
