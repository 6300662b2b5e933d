/*
 * Captures the calling thread's return addresses with `backtrace` and turns them into fixed-column
 * text lines. `capture` copies raw addresses only; `symbols` resolves each with `dladdr`,
 * demangles C++ names and formats the line through `symbolLine` and `moduleBaseName`.
 */
#include "KestovarCore/Diagnostics/CrashStack.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace CrashStack {

namespace {

std::string demangled(const char* name) {
    int status = 0;
    // `__cxa_demangle` returns a malloc'd buffer, freed here by the unique_ptr; on any nonzero
    // status, such as a plain C name, the name is returned as given.
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

} // namespace

__attribute__((noinline)) std::size_t capture(std::uintptr_t* into, std::size_t capacity,
                                              std::size_t skip) noexcept {
    // The eight extra slots hold the leading frames dropped below; at most eight are dropped, this
    // function counting as one.
    void* frames[kFrameLimit + 8];
    const std::size_t leftOut = std::min<std::size_t>(skip + 1, 8);
    int count = ::backtrace(frames, static_cast<int>(std::min(capacity, kFrameLimit) + leftOut));
    std::size_t written = 0;
    for (int i = static_cast<int>(leftOut); i < count && written < capacity; ++i) {
        into[written++] = reinterpret_cast<std::uintptr_t>(frames[i]);
    }
    return written;
}

std::vector<std::string> symbols(std::span<const std::uintptr_t> addresses) {
    std::vector<std::string> lines;
    lines.reserve(addresses.size());
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::uintptr_t address = addresses[i];
        // A return address may already belong to the next function; look up the call itself.
        const void* lookup = reinterpret_cast<const void*>(address > 0 ? address - 1 : address);
        Dl_info info{};
        if (::dladdr(lookup, &info) == 0) {
            lines.push_back(symbolLine(i, {}, address, std::nullopt, 0));
            continue;
        }
        std::string_view module = info.dli_fname ? info.dli_fname : "";
        if (info.dli_sname && info.dli_saddr) {
            std::string name = demangled(info.dli_sname);
            // The offset is taken from the return address itself, not the looked-up one, so it
            // matches the printed address.
            lines.push_back(symbolLine(i, module, address, name,
                                       address - reinterpret_cast<std::uintptr_t>(info.dli_saddr)));
        } else {
            std::uintptr_t base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
            lines.push_back(symbolLine(i, module, address, std::nullopt, address - base));
        }
    }
    return lines;
}

std::string symbolLine(std::size_t index, std::string_view modulePath, std::uintptr_t address,
                       std::optional<std::string_view> symbol, std::uintptr_t offset) {
    std::string_view module = moduleBaseName(modulePath);
    std::string line = std::to_string(index);
    // Pads to column 4 and then to column 35, each with at least one space: index 3 becomes "3   "
    // and a 15-character module name is padded out to the 35th column.
    line.resize(std::max<std::size_t>(line.size() + 1, 4), ' ');
    line += module;
    line.resize(std::max<std::size_t>(line.size() + 1, 35), ' ');
    char hex[24];
    // "0x", sixteen hex digits, a space and the terminator fit in the 24 bytes.
    std::snprintf(hex, sizeof hex, "0x%016jx ", static_cast<std::uintmax_t>(address));
    line += hex;
    line += symbol ? *symbol : module;
    line += " + ";
    line += std::to_string(offset);
    return line;
}

std::string_view moduleBaseName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.empty() ? std::string_view("???") : name;
}

} // namespace CrashStack
