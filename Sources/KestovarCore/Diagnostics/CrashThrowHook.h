#pragma once

#include <typeinfo>

// Sees every C++ exception thrown anywhere in the process, before it
// propagates: the program defines `__cxa_throw` itself and hands each throw
// on to the next definition (the sanitizer's interceptor or the C++ runtime).
// Throws inside the runtime library (`vector::at`, `stoi`) come through it
// too, because the executable's definition wins the dynamic lookup.
namespace CrashThrowHook {

// `object` is the thrown object, `type` its type. Called on the throwing
// thread; throws made inside the observer are not observed again.
using Observer = void (*)(void* object, const std::type_info* type) noexcept;

void setObserver(Observer observer) noexcept;

} // namespace CrashThrowHook
