/*
 * Finds the GNU ABI tag among the loaded main executable's note segments and packs its version
 * into one 32-bit number. mainExecutable walks the loader's object list, abiTag parses one
 * segment's raw notes, and format renders the packed result as text.
 */
#include "KestovarCore/Diagnostics/BuildSDK.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace BuildSDK {

namespace {

constexpr std::uint32_t kAbiTagLinux = 0; // ELF_NOTE_OS_LINUX

// Uses memcpy rather than a cast because a word at an arbitrary offset in the segment need not be
// aligned for a 32-bit load.
std::uint32_t wordAt(std::span<const std::byte> bytes, std::size_t offset) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
}

// Note names and descriptions are padded to multiples of 4: 5 becomes 8, and 4 stays 4.
constexpr std::size_t padded(std::size_t size) {
    return (size + 3) & ~std::size_t{3};
}

// The first object the loader reports is the main executable.
int visitMain(dl_phdr_info* info, std::size_t, void* data) {
    auto& packed = *static_cast<std::optional<std::uint32_t>*>(data);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum && !packed; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE) {
            continue;
        }
        // The segment's address in memory is the object's load base plus its virtual address.
        // Later note segments are tried only while no tag has been found.
        const auto* start = reinterpret_cast<const std::byte*>(info->dlpi_addr + header.p_vaddr);
        packed = abiTag({start, static_cast<std::size_t>(header.p_memsz)});
    }
    return 1; // stop after the main executable
}

} // namespace

std::optional<std::uint32_t> abiTag(std::span<const std::byte> notes) {
    constexpr std::size_t kHeaderSize = 12;
    constexpr std::array<char, 4> kOwner{'G', 'N', 'U', '\0'};
    std::size_t offset = 0;
    while (notes.size() - offset >= kHeaderSize) {
        const std::size_t nameSize = wordAt(notes, offset);
        const std::size_t descriptionSize = wordAt(notes, offset + 4);
        const std::uint32_t type = wordAt(notes, offset + 8);
        const std::size_t nameAt = offset + kHeaderSize;
        const std::size_t left = notes.size() - nameAt;
        // Sizes are compared with the space left rather than added to offsets, so huge sizes in a
        // damaged note cannot wrap around.
        if (padded(nameSize) > left || padded(descriptionSize) > left - padded(nameSize)) {
            return std::nullopt; // a damaged note: nothing after it can be trusted
        }
        const std::size_t descriptionAt = nameAt + padded(nameSize);
        // The description holds four words: the OS, then major, minor and patch.
        if (type == NT_GNU_ABI_TAG && nameSize == kOwner.size() &&
            std::memcmp(notes.data() + nameAt, kOwner.data(), kOwner.size()) == 0 && descriptionSize >= 16 &&
            wordAt(notes, descriptionAt) == kAbiTagLinux) {
            // Each part is capped so it cannot spill into the next field; for example, 3, 2 and 0
            // pack to 0x030200.
            const std::uint32_t major = std::min<std::uint32_t>(wordAt(notes, descriptionAt + 4), 0xFFFF);
            const std::uint32_t minor = std::min<std::uint32_t>(wordAt(notes, descriptionAt + 8), 0xFF);
            const std::uint32_t patch = std::min<std::uint32_t>(wordAt(notes, descriptionAt + 12), 0xFF);
            return major << 16 | minor << 8 | patch;
        }
        offset = descriptionAt + padded(descriptionSize);
    }
    return std::nullopt;
}

std::optional<std::string> mainExecutable() {
    std::optional<std::uint32_t> packed;
    ::dl_iterate_phdr(visitMain, &packed);
    if (!packed) {
        return std::nullopt;
    }
    return format(*packed);
}

std::string format(std::uint32_t packed) {
    const std::uint32_t major = packed >> 16;
    const std::uint32_t minor = (packed >> 8) & 0xFF;
    const std::uint32_t patch = packed & 0xFF;
    std::string text = std::to_string(major) + "." + std::to_string(minor);
    // For example, 0x030200 gives "3.2" and 0x030201 gives "3.2.1".
    if (patch != 0) {
        text += "." + std::to_string(patch);
    }
    return text;
}

} // namespace BuildSDK
