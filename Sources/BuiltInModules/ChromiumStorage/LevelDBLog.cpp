/*
 * Scans the bytes of one LevelDB write-ahead log for one key. forEachBatch walks the 32 KiB block
 * framing, checks each record's masked CRC32C, and reassembles first, middle and last fragments
 * into whole write batches. newestInBatch decodes one batch and reports the key's last record in
 * it, and newest keeps the highest sequence across batches. Damage is absorbed: a bad record skips
 * to the next block, and a batch that fails to decode is ignored.
 */
#include "BuiltInModules/ChromiumStorage/LevelDBLog.h"

#include "BuiltInModules/ChromiumStorage/CRC32C.h"

#include <algorithm>
#include <variant>

namespace LevelDBLog {

namespace {

enum RecordType : std::uint8_t { kFull = 1, kFirst = 2, kMiddle = 3, kLast = 4 };
enum BatchTag : std::uint8_t { kDelete = 0, kPut = 1 };

using BatchError = std::variant<ByteReader::Failure, LevelDB::Failure>;

// Reads the first four bytes as a little-endian 32-bit value; callers pass a 7-byte header.
std::uint32_t fixed32(ByteView bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Calls `handle` with every write batch of the log, in file order. Full
// records are handed over in place; only fragmented batches are copied.
template <typename Handle>
void forEachBatch(ByteView log, Handle&& handle) {
    const auto size = static_cast<std::int64_t>(log.size());
    std::int64_t pos = 0;
    std::optional<Bytes> pending;
    while (pos < size) {
        // Records never cross a block boundary. For example, pos 32,762 leaves 6 bytes, fewer than
        // a 7-byte header, so the scan jumps to 32,768.
        const std::int64_t left = kBlockSize - pos % kBlockSize;
        const std::int64_t nextBlock = pos + left;
        if (left < kHeaderSize) {
            pos = nextBlock; // trailer filler; a pending chain goes on in the next block
            continue;
        }
        if (pos > size - kHeaderSize) {
            return; // torn header at the end
        }
        const ByteView header = log.subspan(static_cast<std::size_t>(pos), kHeaderSize);
        // The header holds the masked CRC in bytes 0 to 3, the payload length little-endian in
        // bytes 4 and 5, and the record type in byte 6.
        const std::int64_t length = header[4] | header[5] << 8;
        const std::uint8_t type = header[6];
        // A record that would run past its block, or has an unknown type, drops any pending
        // fragments, and the scan resumes at the next block.
        if (left < length + kHeaderSize || type < kFull || type > kLast) {
            pending.reset();
            pos = nextBlock;
            continue;
        }
        if (pos + kHeaderSize + length > size) {
            return; // torn record at the end
        }
        const ByteView payload =
            log.subspan(static_cast<std::size_t>(pos + kHeaderSize), static_cast<std::size_t>(length));
        // The checksum covers the type byte and the payload, not the length. A mismatch also
        // abandons the rest of the block and any pending chain.
        if (LevelDB::masked(CRC32C::checksum({header.subspan(6, 1), payload})) != fixed32(header)) {
            pending.reset();
            pos = nextBlock;
            continue;
        }
        switch (type) {
        case kFull:
            handle(payload);
            // A full record also discards any unfinished chain that preceded it.
            pending.reset();
            break;
        case kFirst:
            // A new first fragment replaces any unfinished chain.
            pending.emplace(payload.begin(), payload.end());
            break;
        case kMiddle:
            // Middle and last fragments without a pending first fragment are ignored, for example
            // when the chain's start lay in a damaged block.
            if (pending) {
                pending->insert(pending->end(), payload.begin(), payload.end());
            }
            break;
        case kLast:
            if (pending) {
                pending->insert(pending->end(), payload.begin(), payload.end());
                handle(ByteView(*pending));
                pending.reset();
            }
            break;
        }
        pos += kHeaderSize + length;
    }
}

// The batch's last record of `key`. Any failure discards the whole batch,
// matches before the failing record included.
Result<std::optional<LevelDB::Entry>, BatchError> newestInBatch(ByteView key, ByteView batch) {
    // The batch starts with an 8-byte starting sequence and a 4-byte record count, both
    // little-endian; record i gets sequence start + i.
    ByteReader reader(batch);
    auto sequence = reader.littleEndian(8);
    if (!sequence) {
        return BatchError(sequence.error());
    }
    auto count = reader.littleEndian(4);
    if (!count) {
        return BatchError(count.error());
    }
    // The last match, kept as a view so that only it is copied.
    struct Match {
        std::uint64_t sequence;
        std::optional<ByteView> value;
    };
    std::optional<Match> match;
    // The count comes from the batch itself. A count larger than the records present ends in a
    // read failure once the bytes run out.
    for (std::uint64_t i = 0; i < *count; ++i) {
        auto tag = reader.littleEndian(1);
        if (!tag) {
            return BatchError(tag.error());
        }
        auto keyLength = reader.length();
        if (!keyLength) {
            return BatchError(keyLength.error());
        }
        auto recordKey = reader.bytes(*keyLength);
        if (!recordKey) {
            return BatchError(recordKey.error());
        }
        if (*tag != kDelete && *tag != kPut) {
            return BatchError(LevelDB::Failure::corrupt());
        }
        std::optional<ByteView> value;
        if (*tag == kPut) {
            auto valueLength = reader.length();
            if (!valueLength) {
                return BatchError(valueLength.error());
            }
            auto valueBytes = reader.bytes(*valueLength);
            if (!valueBytes) {
                return BatchError(valueBytes.error());
            }
            value = *valueBytes;
        }
        // Later records overwrite earlier matches, so the key's last record in the batch wins.
        if (std::ranges::equal(*recordKey, key)) {
            // Sequences wrap modulo 2^64, as the database's own arithmetic does.
            match = Match{*sequence + i, value};
        }
    }
    if (!match) {
        return std::optional<LevelDB::Entry>();
    }
    // Only the final match's value is copied. The batch view may point into the fragment buffer
    // that forEachBatch resets right after this callback returns.
    LevelDB::Entry entry{match->sequence, std::nullopt};
    if (match->value) {
        entry.value.emplace(match->value->begin(), match->value->end());
    }
    return std::optional<LevelDB::Entry>(std::move(entry));
}

} // namespace

std::optional<LevelDB::Entry> newest(ByteView key, ByteView log) {
    std::optional<LevelDB::Entry> held;
    forEachBatch(log, [&](ByteView batch) {
        auto found = newestInBatch(key, batch);
        // Batches that fail to decode or lack the key are skipped. Strict greater-than keeps the
        // earlier batch when sequences tie.
        if (found && *found && (!held || (*found)->sequence > held->sequence)) {
            held = std::move(**found);
        }
    });
    return held;
}

} // namespace LevelDBLog
