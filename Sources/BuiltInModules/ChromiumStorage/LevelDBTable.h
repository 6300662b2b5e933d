#pragma once

#include "BuiltInModules/ChromiumStorage/LevelDB.h"
#include "BuiltInModules/ChromiumStorage/Snappy.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// Point lookups in one LevelDB sorted table file: the footer, the index
// block and one data block. Filters, the metaindex and restart points are
// never used.
namespace LevelDBTable {

using Error = std::variant<LevelDB::Failure, ByteReader::Failure, Snappy::Failure>;
template <typename T>
using Result = ::Result<T, Error>;

inline constexpr std::int64_t kFooterSize = 48;
inline constexpr std::uint64_t kMagic = 0xdb4775248b80fb57ull;

// Where a block lies in the file, without its 5-byte trailer.
struct BlockHandle {
    std::int64_t offset = 0;
    std::int64_t size = 0;

    bool operator==(const BlockHandle&) const = default;
};

struct BlockEntry {
    Bytes key;
    ByteView value; // a view into the block it was decoded from
};

// The block's contents, checksum-verified and decompressed.
Result<Bytes> block(BlockHandle handle, ByteView file);

// Every entry of a block in order, prefix compression undone.
Result<std::vector<BlockEntry>> entries(ByteView block);

// The table's newest version of `key`, or nothing when it holds none.
Result<std::optional<LevelDB::Entry>> newest(ByteView key, ByteView file);

} // namespace LevelDBTable
