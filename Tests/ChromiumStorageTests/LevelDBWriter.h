#pragma once

#include "BuiltInModules/ChromiumStorage/ByteReader.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

// A small test-only writer of LevelDB log and table bytes, so the readers are
// tested on files built here rather than on files of another program. It
// follows the published formats closely enough to put records across block
// ends and keys across data blocks, and leaves damage to the tests.
namespace LevelDBWriter {

Bytes bytes(std::string_view text);
void appendVarint(Bytes& out, std::uint64_t value);
void appendFixed32(Bytes& out, std::uint32_t value);
void appendFixed64(Bytes& out, std::uint64_t value);
Bytes concat(std::initializer_list<ByteView> parts);

// One record of a write batch: a put, or a delete when `value` is absent.
struct Write {
    Bytes key;
    std::optional<Bytes> value;
};
Bytes batch(std::uint64_t sequence, const std::vector<Write>& writes);

// A log file built record by record, fragmented over 32 KiB blocks.
class Log {
public:
    // Appends one logical record, split into first/middle/last when it does
    // not fit the current block.
    Log& add(ByteView payload);
    // Appends one physical record of any type with a valid checksum.
    Log& addPhysical(std::uint8_t type, ByteView payload);
    // Zero-fills up to the next block start.
    Log& padBlock();

    Bytes& content() { return m_content; }
    std::size_t size() const { return m_content.size(); }

private:
    Bytes m_content;
};

// The header of a physical record, with its masked checksum.
Bytes recordHeader(std::uint8_t type, ByteView payload);

enum class Kind : std::uint8_t { deletion = 0, value = 1 };
// User key followed by the 8-byte trailer (sequence << 8 | kind).
Bytes internalKey(ByteView userKey, std::uint64_t sequence, std::uint8_t kind);

// The contents of a block: prefix-compressed entries and restart points.
Bytes block(const std::vector<std::pair<Bytes, Bytes>>& entries, int restartInterval = 16);
// `contents` followed by its compression byte and masked checksum.
Bytes blockWithTrailer(ByteView contents, std::uint8_t compression);

enum class Compression { none, snappy };

// A table file. Keys must be added in order (user key ascending, newest
// version first); a data block is closed once it reaches `blockSize`.
class Table {
public:
    explicit Table(std::size_t blockSize = 4096, Compression compression = Compression::none);

    Table& add(ByteView userKey, std::uint64_t sequence, std::optional<ByteView> value);
    Table& addRaw(Bytes internalKey, Bytes value);
    Bytes finish();

private:
    void flush();

    std::size_t m_blockSize;
    Compression m_compression;
    Bytes m_file;
    std::vector<std::pair<Bytes, Bytes>> m_pending;
    std::size_t m_pendingSize = 0;
    std::vector<std::pair<Bytes, Bytes>> m_index;
};

// A footer pointing at the two handles, padded and ended by the magic number.
Bytes footer(std::uint64_t metaOffset, std::uint64_t metaSize, std::uint64_t indexOffset,
             std::uint64_t indexSize);

// A valid Snappy block holding `data` as literals only.
Bytes snappyLiterals(ByteView data);
// A valid Snappy block using copies where four bytes repeat.
Bytes snappyCompress(ByteView data);

} // namespace LevelDBWriter
