#pragma once

#include "ModuleKit/DetailCommand.h"
#include "ModuleKit/HostEvent.h"
#include "ModuleKit/ModuleContext.h"
#include "ModuleKit/ModuleGroup.h"
#include "ModuleKit/ModuleSetting.h"
#include "ModuleKit/ModuleSnapshot.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The contract every widget module fulfils. Entered on the main thread only;
// a module reads shared data through the lock-guarded stores it holds.
class KestovarModule {
public:
    // Called once, on the main thread, when a `perform` has finished.
    using Completion = std::function<void()>;

    virtual ~KestovarModule() = default;

    // Unique among registered modules: the key of the module's snapshot, of its
    // option choices and the target of its commands.
    virtual std::string id() const = 0;
    // Shown for the widget in Settings.
    virtual std::string displayName() const = 0;
    virtual std::string summary() const = 0;
    // The options the user can choose, in display order.
    virtual std::vector<ModuleSetting> settings() const { return {}; }
    // The notch tab family.
    virtual ModuleGroup group() const { return ModuleGroup::none; }

    // Answers one host event synchronously with what the widget should show
    // now; nothing leaves the snapshot the bus holds untouched.
    virtual std::optional<ModuleSnapshot> handle(HostEvent event, const ModuleContext& context) = 0;

    // Carries out a command this module issued (recognised by its verb) and
    // calls `done` on the main thread when finished; it may finish later, after
    // child processes or services answer. The default ignores the command.
    virtual void perform(DetailCommand command, Completion done);
};
