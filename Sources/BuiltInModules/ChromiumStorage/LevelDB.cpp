/*
 * Shared helpers for the LevelDB readers: choosing a key's verdict from the versions gathered,
 * masking a CRC for comparison with a stored one, and stripping the trailer from an internal key.
 */
#include "BuiltInModules/ChromiumStorage/LevelDB.h"

namespace LevelDB {

Outcome outcome(const std::vector<Entry>& entries) {
    const Entry* newest = nullptr;
    for (const Entry& entry : entries) {
        if (newest == nullptr || entry.sequence > newest->sequence) {
            newest = &entry;
        }
    }
    if (newest == nullptr) {
        return Outcome::missing();
    }
    if (!newest->value) {
        return Outcome::deleted();
    }
    return Outcome::found(*newest->value);
}

std::uint32_t masked(std::uint32_t crc) {
    return ((crc >> 15) | (crc << 17)) + 0xA282EAD8u;
}

ByteView userKey(ByteView internalKey) {
    // A key shorter than the 8-byte trailer yields an empty view instead of an error.
    return internalKey.size() < 8 ? ByteView{} : internalKey.first(internalKey.size() - 8);
}

} // namespace LevelDB
