/*
 * Looks up one key in the bytes of a LevelDB sorted table. newest checks the 48-byte footer's
 * magic and decodes the index block through block and entries. It picks the first index entry
 * whose user key is not less than the wanted key, then decodes that data block and takes the first
 * entry with an equal user key. block checks bounds and the masked CRC32C over the contents plus
 * compression byte, and undoes Snappy compression; entries rebuilds prefix-compressed keys.
 * Failures from ByteReader, Snappy and the table's own checks return as one Error variant.
 */
#include "BuiltInModules/ChromiumStorage/LevelDBTable.h"

#include "BuiltInModules/ChromiumStorage/CRC32C.h"

#include <algorithm>
#include <limits>

namespace LevelDBTable {

namespace {

constexpr std::int64_t kTrailerSize = 5; // compression byte + masked CRC
constexpr std::int64_t kMaxOffset = std::numeric_limits<std::int64_t>::max();

enum Compression : std::uint8_t { kNone = 0, kSnappy = 1 };
enum ValueKind : std::uint8_t { kDeletion = 0, kValue = 1 };

// Lifts a ByteReader failure into the wider Error variant, so each step can return it directly.
template <typename T>
Error failure(const ByteReader::Result<T>& result) {
    return result.error();
}

Result<BlockHandle> readHandle(ByteReader& reader) {
    auto offset = reader.length();
    if (!offset) {
        return failure(offset);
    }
    auto size = reader.length();
    if (!size) {
        return failure(size);
    }
    // offset + size must stay a valid signed position; written so it cannot overflow.
    if (*size > kMaxOffset - *offset) {
        return Error(LevelDB::Failure::corrupt());
    }
    return BlockHandle{*offset, *size};
}

// Byte-wise unsigned order, a proper prefix sorting first.
bool lessThan(ByteView a, ByteView b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace

Result<Bytes> block(BlockHandle handle, ByteView file) {
    const auto fileSize = static_cast<std::int64_t>(file.size());
    // block is public, so it repeats the non-negative and overflow checks itself rather than
    // relying on readHandle.
    if (handle.offset < 0 || handle.size < 0 || handle.size > kMaxOffset - handle.offset) {
        return Error(LevelDB::Failure::corrupt());
    }
    const std::int64_t end = handle.offset + handle.size;
    // The 5-byte trailer must also fit. In a 100-byte file a block may end at byte 95 at most, so
    // offset 90 with size 6 is refused.
    if (fileSize < kTrailerSize || end > fileSize - kTrailerSize) {
        return Error(LevelDB::Failure::corrupt());
    }
    const ByteView contents =
        file.subspan(static_cast<std::size_t>(handle.offset), static_cast<std::size_t>(handle.size));
    const ByteView compression = file.subspan(static_cast<std::size_t>(end), 1);
    ByteReader trailer(file.subspan(static_cast<std::size_t>(end + 1), 4));
    // The read cannot fail: the bounds check above leaves exactly four bytes for the CRC.
    const auto stored = static_cast<std::uint32_t>(*trailer.littleEndian(4));
    // The checksum covers the stored, still-compressed contents plus the compression byte.
    if (LevelDB::masked(CRC32C::checksum({contents, compression})) != stored) {
        return Error(LevelDB::Failure::corrupt());
    }
    switch (compression[0]) {
    case kNone:
        return Bytes(contents.begin(), contents.end());
    case kSnappy: {
        auto decompressed = Snappy::decompress(contents);
        if (!decompressed) {
            // std::visit lifts either a Snappy::Failure or a ByteReader::Failure into the table's
            // Error variant.
            return std::visit([](auto reason) { return Error(reason); }, decompressed.error());
        }
        return std::move(*decompressed);
    }
    default:
        return Error(LevelDB::Failure::unsupportedCompression(compression[0]));
    }
}

Result<std::vector<BlockEntry>> entries(ByteView block) {
    const auto size = static_cast<std::int64_t>(block.size());
    // A block ends with a 4-byte little-endian count of restart offsets, and the 4-byte offsets
    // themselves come just before that count.
    if (size < 4) {
        return Error(LevelDB::Failure::corrupt());
    }
    ByteReader countReader(block.last(4));
    const std::uint64_t restarts = *countReader.littleEndian(4);
    std::vector<BlockEntry> result;
    // Zero restarts is read as an empty block, whatever bytes precede the count.
    if (restarts == 0) {
        return result;
    }
    // The restart array must fit before the count. A 20-byte block allows at most (20 - 4) / 4 = 4
    // restarts, and entries are parsed only from the bytes before the array.
    if (restarts > static_cast<std::uint64_t>((size - 4) / 4)) {
        return Error(LevelDB::Failure::corrupt());
    }
    const auto regionEnd = static_cast<std::size_t>(size - 4 - 4 * static_cast<std::int64_t>(restarts));
    ByteReader reader(block.first(regionEnd));
    Bytes previous;
    while (!reader.atEnd()) {
        // Each entry holds a shared-prefix length, a suffix length and a value length, followed by
        // the suffix and then the value.
        auto shared = reader.length();
        if (!shared) {
            return failure(shared);
        }
        auto unshared = reader.length();
        if (!unshared) {
            return failure(unshared);
        }
        auto valueLength = reader.length();
        if (!valueLength) {
            return failure(valueLength);
        }
        // The shared prefix is copied from the previous key, so it cannot be longer than that key;
        // the first entry must share 0 bytes.
        if (*shared > static_cast<std::int64_t>(previous.size())) {
            return Error(LevelDB::Failure::corrupt());
        }
        auto suffix = reader.bytes(*unshared);
        if (!suffix) {
            return failure(suffix);
        }
        auto value = reader.bytes(*valueLength);
        if (!value) {
            return failure(value);
        }
        Bytes key(previous.begin(), previous.begin() + static_cast<std::ptrdiff_t>(*shared));
        key.insert(key.end(), suffix->begin(), suffix->end());
        previous = key;
        result.push_back({std::move(key), *value});
    }
    return result;
}

Result<std::optional<LevelDB::Entry>> newest(ByteView key, ByteView file) {
    const auto fileSize = static_cast<std::int64_t>(file.size());
    // A file too short for a footer, or one with the wrong magic, is reported as notATable rather
    // than corrupt.
    if (fileSize < kFooterSize) {
        return Error(LevelDB::Failure::notATable());
    }
    const ByteView footer = file.last(kFooterSize);
    ByteReader magic(footer.last(8));
    if (*magic.littleEndian(8) != kMagic) {
        return Error(LevelDB::Failure::notATable());
    }
    ByteReader handles(footer.first(kFooterSize - 8));
    // The metaindex handle is decoded only to reach the index handle that follows it; its block is
    // never read.
    auto metaindex = readHandle(handles);
    if (!metaindex) {
        return metaindex.error();
    }
    auto indexHandle = readHandle(handles);
    if (!indexHandle) {
        return indexHandle.error();
    }

    auto indexBlock = block(*indexHandle, file);
    if (!indexBlock) {
        return indexBlock.error();
    }
    auto index = entries(*indexBlock);
    if (!index) {
        return index.error();
    }
    // Index keys sort at or after every key of their data block, so the first index key not below
    // the wanted user key names the first block that can hold it. A wanted key past every index
    // key means the table lacks it.
    auto chosen = std::ranges::find_if(
        *index, [&](const BlockEntry& entry) { return !lessThan(LevelDB::userKey(entry.key), key); });
    if (chosen == index->end()) {
        return std::optional<LevelDB::Entry>();
    }
    ByteReader handleReader(chosen->value);
    auto dataHandle = readHandle(handleReader);
    if (!dataHandle) {
        return dataHandle.error();
    }

    auto dataBlock = block(*dataHandle, file);
    if (!dataBlock) {
        return dataBlock.error();
    }
    auto data = entries(*dataBlock);
    if (!data) {
        return data.error();
    }
    // Versions of one user key are stored newest first, so the first match wins.
    auto match = std::ranges::find_if(
        *data, [&](const BlockEntry& entry) { return std::ranges::equal(LevelDB::userKey(entry.key), key); });
    if (match == data->end()) {
        return std::optional<LevelDB::Entry>();
    }
    // userKey turns a key under 8 bytes into an empty one, so such a key can still match. It has
    // no trailer to read and counts as corrupt.
    if (match->key.size() < 8) {
        return Error(LevelDB::Failure::corrupt());
    }
    ByteReader trailer(ByteView(match->key).last(8));
    // The trailer packs the sequence into the upper 56 bits and the value kind into the low byte.
    // For example, 0x501 gives sequence 5 and kind kValue.
    const std::uint64_t t = *trailer.littleEndian(8);
    switch (t & 0xFF) {
    case kDeletion:
        return std::optional<LevelDB::Entry>(LevelDB::Entry{t >> 8, std::nullopt});
    case kValue:
        return std::optional<LevelDB::Entry>(
            LevelDB::Entry{t >> 8, Bytes(match->value.begin(), match->value.end())});
    default:
        return Error(LevelDB::Failure::corrupt());
    }
}

} // namespace LevelDBTable
