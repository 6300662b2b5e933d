/*
 * Fills BuildInfo from compile-time macros, the running kernel and the executable's SDK, and
 * formats the version for display.
 */
#include "KestovarApp/Diagnostics/BuildInfo.h"

#include "KestovarCore/Diagnostics/BuildSDK.h"

#include <sys/utsname.h>

namespace {

// An empty macro text gives absent, so versionText shows "dev" for that part.
std::optional<std::string> defined(const char* text) {
    return *text ? std::optional<std::string>(text) : std::nullopt;
}

std::string kernelRelease() {
    utsname names{};
    // A failing uname call leaves the release as "unknown" and does not fail.
    return ::uname(&names) == 0 ? names.release : "unknown";
}

// Chosen by the compiler's target macros; a target not listed gives "unknown".
constexpr const char* kArchitecture =
#if defined(__x86_64__)
    "x86_64";
#elif defined(__aarch64__)
    "aarch64";
#elif defined(__i386__)
    "i386";
#elif defined(__arm__)
    "arm";
#elif defined(__riscv) && __riscv_xlen == 64
    "riscv64";
#else
    "unknown";
#endif

} // namespace

std::string BuildInfo::versionText() const {
    return version.value_or("dev") + " (" + build.value_or("dev") + ")";
}

BuildInfo BuildInfo::current() {
    return {defined(KESTOVAR_VERSION), defined(KESTOVAR_BUILD_NUMBER), kernelRelease(), kArchitecture,
            BuildSDK::mainExecutable()};
}
