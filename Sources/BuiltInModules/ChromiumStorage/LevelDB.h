#pragma once

#include "BuiltInModules/ChromiumStorage/ByteReader.h"

#include <cstdint>
#include <optional>
#include <vector>

// The small LevelDB vocabulary shared by the read-only log, table and key
// readers. Nothing here ever writes a database.
namespace LevelDB {

// One version of the looked-up key.
struct Entry {
    std::uint64_t sequence = 0;
    std::optional<Bytes> value; // absent for a deletion

    bool operator==(const Entry&) const = default;
};

// The verdict about a key once every file has been consulted.
struct Outcome {
    enum class Kind { found, deleted, missing };

    Kind kind = Kind::missing;
    Bytes value; // only for found

    static Outcome found(Bytes value) { return {Kind::found, std::move(value)}; }
    static Outcome deleted() { return {Kind::deleted, {}}; }
    static Outcome missing() { return {Kind::missing, {}}; }

    bool operator==(const Outcome&) const = default;
};

struct Failure {
    enum class Kind { unsupportedCompression, notATable, corrupt };

    Kind kind = Kind::corrupt;
    std::uint8_t compression = 0; // only for unsupportedCompression

    static Failure unsupportedCompression(std::uint8_t byte) { return {Kind::unsupportedCompression, byte}; }
    static Failure notATable() { return {Kind::notATable, 0}; }
    static Failure corrupt() { return {Kind::corrupt, 0}; }

    bool operator==(const Failure&) const = default;
};

// The greatest sequence wins; among equals, the first in the list.
Outcome outcome(const std::vector<Entry>& entries);

// LevelDB stores CRCs masked: rotated right by 15 bits plus a constant.
std::uint32_t masked(std::uint32_t crc);

// The user key of an internal key: all but its 8-byte trailer.
ByteView userKey(ByteView internalKey);

} // namespace LevelDB
