#pragma once

#include "ModuleKit/ModuleGroup.h"

// Short names that keep the arrangement tables readable.
namespace {
constexpr auto agents = ModuleGroup::agents;
constexpr auto code = ModuleGroup::code;
constexpr auto none = ModuleGroup::none;
constexpr auto sys = ModuleGroup::system;
} // namespace
