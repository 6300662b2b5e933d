/*
 * Intercepts every `throw` in the process, shows it to the observer when one is set, then forwards
 * it to the next `__cxa_throw` definition found after this one.
 */
#include "KestovarCore/Diagnostics/CrashThrowHook.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

namespace {

using Destructor = void (*)(void*);
using ThrowFunction = void (*)(void*, std::type_info*, Destructor);

std::atomic<CrashThrowHook::Observer> gObserver{nullptr};
std::atomic<ThrowFunction> gNextThrow{nullptr};
thread_local bool tObserving = false;

// Looked up on first use; threads racing here look up and store the same pointer.
ThrowFunction nextThrow() {
    ThrowFunction next = gNextThrow.load(std::memory_order_acquire);
    if (!next) {
        next = reinterpret_cast<ThrowFunction>(::dlsym(RTLD_NEXT, "__cxa_throw"));
        gNextThrow.store(next, std::memory_order_release);
    }
    return next;
}

} // namespace

namespace CrashThrowHook {

void setObserver(Observer observer) noexcept {
    gObserver.store(observer, std::memory_order_release);
}

} // namespace CrashThrowHook

// Replaces the runtime's entry point for `throw`; the signature is the C++ ABI's.
extern "C" [[noreturn]] void __cxa_throw(void* object, std::type_info* type, Destructor destructor) {
    if (CrashThrowHook::Observer observer = gObserver.load(std::memory_order_acquire);
        observer && !tObserving) {
        tObserving = true;
        observer(object, type);
        tObserving = false;
    }
    ThrowFunction next = nextThrow();
    // With no next definition the exception cannot be thrown, so the process aborts.
    if (!next) {
        std::abort();
    }
    next(object, type, destructor);
    std::abort(); // the runtime's throw never returns
}
