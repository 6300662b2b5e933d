#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The platform version the running program was built for, from the ABI tag
// note ("GNU", NT_GNU_ABI_TAG) of its own executable: the oldest kernel its C
// library was built to run on.
namespace BuildSDK {

// Nothing when the executable carries no such note.
std::optional<std::string> mainExecutable();

// The version packed as major << 16 | minor << 8 | patch, from the bytes of
// one note segment (native byte order); nothing when they hold no Linux ABI
// tag. Parts above 255 (major above 65535) are cut to the most that fits.
std::optional<std::uint32_t> abiTag(std::span<const std::byte> notes);

// "major.minor.patch", or "major.minor" when the patch is 0.
std::string format(std::uint32_t packed);

} // namespace BuildSDK
