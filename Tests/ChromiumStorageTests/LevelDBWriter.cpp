/*
 * Builds LevelDB byte images for the tests: log records and batches, table blocks with trailers,
 * whole sorted-table files with footers, and Snappy-compressed data. The varint and little-endian
 * fixed-width writers underlie every other builder. Log appends records to one growing buffer,
 * either fragmented over blocks by add or raw by addPhysical, and padBlock aligns it to the next
 * block. Table collects entries as pending, flushes each full block into the file along with an
 * index entry for its last key, and finish then writes the metaindex, the index and the footer.
 */
#include "LevelDBWriter.h"

#include "BuiltInModules/ChromiumStorage/CRC32C.h"
#include "BuiltInModules/ChromiumStorage/LevelDB.h"
#include "BuiltInModules/ChromiumStorage/LevelDBLog.h"
#include "BuiltInModules/ChromiumStorage/LevelDBTable.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace LevelDBWriter {

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Writes 7 bits at a time, lowest first, with the high bit set on every byte but the last: 300
// becomes 0xAC 0x02.
void appendVarint(Bytes& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Little-endian, lowest byte first.
void appendFixed32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void appendFixed64(Bytes& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

Bytes concat(std::initializer_list<ByteView> parts) {
    Bytes out;
    for (ByteView part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Batch layout: 8-byte base sequence, 4-byte record count, then for each record a tag (1 put, 0
// delete), a varint key length and the key, and for puts a varint value length and the value.
Bytes batch(std::uint64_t sequence, const std::vector<Write>& writes) {
    Bytes out;
    appendFixed64(out, sequence);
    // The count is cut to 32 bits.
    appendFixed32(out, static_cast<std::uint32_t>(writes.size()));
    for (const Write& write : writes) {
        out.push_back(write.value ? 1 : 0);
        appendVarint(out, write.key.size());
        out.insert(out.end(), write.key.begin(), write.key.end());
        if (write.value) {
            appendVarint(out, write.value->size());
            out.insert(out.end(), write.value->begin(), write.value->end());
        }
    }
    return out;
}

// The checksum covers the type byte followed by the payload and is masked before it is stored; the
// length keeps only its low 16 bits, so the header is always 7 bytes.
Bytes recordHeader(std::uint8_t type, ByteView payload) {
    const std::uint8_t typeByte[1] = {type};
    Bytes header;
    appendFixed32(header, LevelDB::masked(CRC32C::checksum({typeByte, payload})));
    header.push_back(static_cast<std::uint8_t>(payload.size()));
    header.push_back(static_cast<std::uint8_t>(payload.size() >> 8));
    header.push_back(type);
    return header;
}

// Appends one record as given, with no block-boundary handling, so tests can place any fragment
// type anywhere.
Log& Log::addPhysical(std::uint8_t type, ByteView payload) {
    Bytes header = recordHeader(type, payload);
    m_content.insert(m_content.end(), header.begin(), header.end());
    m_content.insert(m_content.end(), payload.begin(), payload.end());
    return *this;
}

// Splits the payload into fragments that fit the space left in each block; the do-while makes an
// empty payload still write one full record of length zero.
Log& Log::add(ByteView payload) {
    const auto block = static_cast<std::size_t>(LevelDBLog::kBlockSize);
    const auto headerSize = static_cast<std::size_t>(LevelDBLog::kHeaderSize);
    bool begin = true;
    do {
        std::size_t left = block - m_content.size() % block;
        // With fewer bytes left than a header needs, the block tail is zero-filled and writing
        // moves to the next block.
        if (left < headerSize) {
            m_content.resize(m_content.size() + left, 0);
            left = block;
        }
        // With exactly a header's room left, the fragment is empty: a zero-length first or middle
        // fragment ends the block and the data continues in the next one.
        const std::size_t fragment = std::min(payload.size(), left - headerSize);
        const bool end = fragment == payload.size();
        // 1 full, 2 first, 3 middle, 4 last; a payload that fits at once is type 1.
        const std::uint8_t type = begin && end ? 1 : begin ? 2 : end ? 4 : 3;
        addPhysical(type, payload.first(fragment));
        payload = payload.subspan(fragment);
        begin = false;
    } while (!payload.empty());
    return *this;
}

Log& Log::padBlock() {
    const auto block = static_cast<std::size_t>(LevelDBLog::kBlockSize);
    // Content that is already aligned, including empty content, gets no padding.
    if (m_content.size() % block != 0) {
        m_content.resize(m_content.size() + block - m_content.size() % block, 0);
    }
    return *this;
}

Bytes internalKey(ByteView userKey, std::uint64_t sequence, std::uint8_t kind) {
    Bytes key(userKey.begin(), userKey.end());
    // The sequence is shifted left 8 with the kind in the low byte, stored little-endian: sequence
    // 5 with kind 1 gives 0x501, and the sequence's top 8 bits are lost.
    appendFixed64(key, sequence << 8 | kind);
    return key;
}

Bytes block(const std::vector<std::pair<Bytes, Bytes>>& entries, int restartInterval) {
    Bytes out;
    std::vector<std::uint32_t> restarts;
    Bytes previous;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [key, value] = entries[i];
        std::size_t shared = 0;
        // Every restartInterval-th entry, starting with the first, stores its whole key and
        // records its offset; the others store only the bytes after the prefix shared with the
        // previous key.
        if (i % static_cast<std::size_t>(restartInterval) == 0) {
            restarts.push_back(static_cast<std::uint32_t>(out.size()));
        } else {
            while (shared < previous.size() && shared < key.size() && previous[shared] == key[shared]) {
                ++shared;
            }
        }
        appendVarint(out, shared);
        appendVarint(out, key.size() - shared);
        appendVarint(out, value.size());
        out.insert(out.end(), key.begin() + static_cast<std::ptrdiff_t>(shared), key.end());
        out.insert(out.end(), value.begin(), value.end());
        // previous holds the full key, so the next shared prefix is measured against it.
        previous = key;
    }
    // An empty block still gets one restart at offset 0, which gives 8 bytes: offset 0 and count
    // 1.
    if (restarts.empty()) {
        restarts.push_back(0);
    }
    for (std::uint32_t restart : restarts) {
        appendFixed32(out, restart);
    }
    appendFixed32(out, static_cast<std::uint32_t>(restarts.size()));
    return out;
}

// Appends the compression byte and a masked CRC32C over the contents and then that byte; nothing
// is compressed here, so callers pass already-compressed data with type 1.
Bytes blockWithTrailer(ByteView contents, std::uint8_t compression) {
    const std::uint8_t type[1] = {compression};
    Bytes out(contents.begin(), contents.end());
    out.push_back(compression);
    appendFixed32(out, LevelDB::masked(CRC32C::checksum({contents, type})));
    return out;
}

Table::Table(std::size_t blockSize, Compression compression)
    : m_blockSize(blockSize), m_compression(compression) {}

// Kind 1 marks a value and kind 0 a deletion, which stores an empty value.
Table& Table::add(ByteView userKey, std::uint64_t sequence, std::optional<ByteView> value) {
    return addRaw(internalKey(userKey, sequence, value ? 1 : 0),
                  value ? Bytes(value->begin(), value->end()) : Bytes{});
}

Table& Table::addRaw(Bytes key, Bytes value) {
    // Estimates each entry as key plus value plus three one-byte varint lengths, and flushes once
    // the estimate reaches the target, so a block can exceed it by one entry.
    m_pendingSize += key.size() + value.size() + 3;
    m_pending.emplace_back(std::move(key), std::move(value));
    if (m_pendingSize >= m_blockSize) {
        flush();
    }
    return *this;
}

void Table::flush() {
    if (m_pending.empty()) {
        return;
    }
    // Uses block's default restart interval.
    Bytes contents = block(m_pending);
    std::uint8_t type = 0;
    if (m_compression == Compression::snappy) {
        contents = snappyCompress(contents);
        type = 1;
    }
    Bytes handle;
    // The handle's offset is where this block starts, and its size counts only the contents,
    // compressed or not, without the 5-byte trailer.
    appendVarint(handle, m_file.size());
    appendVarint(handle, contents.size());
    // The block's last key is a valid separator: at or after all of its keys,
    // before every key of the next block.
    m_index.emplace_back(m_pending.back().first, handle);
    Bytes written = blockWithTrailer(contents, type);
    m_file.insert(m_file.end(), written.begin(), written.end());
    // Resetting pending lets the next block start fresh; flush returns early on empty pending, so
    // finish after an exact flush adds no empty data block.
    m_pending.clear();
    m_pendingSize = 0;
}

Bytes Table::finish() {
    flush();
    const std::uint64_t metaOffset = m_file.size();
    // The metaindex is an empty block, and the footer still points at it.
    Bytes meta = block({});
    Bytes metaWritten = blockWithTrailer(meta, 0);
    m_file.insert(m_file.end(), metaWritten.begin(), metaWritten.end());
    const std::uint64_t indexOffset = m_file.size();
    // Restart interval 1 stores every separator whole.
    Bytes index = block(m_index, 1);
    Bytes indexWritten = blockWithTrailer(index, 0);
    m_file.insert(m_file.end(), indexWritten.begin(), indexWritten.end());
    Bytes tail = footer(metaOffset, meta.size(), indexOffset, index.size());
    m_file.insert(m_file.end(), tail.begin(), tail.end());
    // Returns a copy of the accumulated file.
    return m_file;
}

Bytes footer(std::uint64_t metaOffset, std::uint64_t metaSize, std::uint64_t indexOffset,
             std::uint64_t indexSize) {
    Bytes out;
    appendVarint(out, metaOffset);
    appendVarint(out, metaSize);
    appendVarint(out, indexOffset);
    appendVarint(out, indexSize);
    // Four varints of at most 10 bytes each fit the 40-byte area, and zeros fill the rest before
    // the 8-byte magic, so the footer is always 48 bytes.
    out.resize(40, 0);
    appendFixed64(out, LevelDBTable::kMagic);
    return out;
}

namespace {

void appendLiteral(Bytes& out, ByteView literal) {
    while (!literal.empty()) {
        // Chunks of at most 65536 keep n - 1 within the two length bytes of the longest literal
        // form.
        const std::size_t n = std::min<std::size_t>(literal.size(), 65536);
        // Up to 60 bytes, length - 1 goes in the tag's upper six bits; up to 256, tag 60 plus one
        // length byte; otherwise tag 61 plus two little-endian bytes. Example: 100 bytes give 0xF0
        // 0x63.
        if (n <= 60) {
            out.push_back(static_cast<std::uint8_t>((n - 1) << 2));
        } else if (n <= 256) {
            out.push_back(60 << 2);
            out.push_back(static_cast<std::uint8_t>(n - 1));
        } else {
            out.push_back(61 << 2);
            out.push_back(static_cast<std::uint8_t>(n - 1));
            out.push_back(static_cast<std::uint8_t>((n - 1) >> 8));
        }
        out.insert(out.end(), literal.begin(), literal.begin() + static_cast<std::ptrdiff_t>(n));
        literal = literal.subspan(n);
    }
}

void appendCopy(Bytes& out, std::size_t offset, std::size_t length) {
    while (length > 0) {
        // A two-byte-offset copy holds at most 64 bytes, so longer matches are split; each piece
        // repeats the same offset, which then reads the bytes right after the previous piece's
        // source.
        const std::size_t n = std::min<std::size_t>(length, 64);
        // Tag type 2, with length - 1 in the upper six bits.
        out.push_back(static_cast<std::uint8_t>(((n - 1) << 2) | 2));
        out.push_back(static_cast<std::uint8_t>(offset));
        out.push_back(static_cast<std::uint8_t>(offset >> 8));
        length -= n;
    }
}

} // namespace

// Emits the whole input as literals after the uncompressed length, which gives valid Snappy data
// without copies.
Bytes snappyLiterals(ByteView data) {
    Bytes out;
    appendVarint(out, data.size());
    appendLiteral(out, data);
    return out;
}

// Greedy matcher: each 4-byte word maps to its latest position; a match within 65535 bytes is
// extended as far as the data agrees, pending literals are flushed, and a copy is emitted.
// Positions inside a match are not recorded.
Bytes snappyCompress(ByteView data) {
    Bytes out;
    appendVarint(out, data.size());
    std::unordered_map<std::uint32_t, std::size_t> seen;
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i + 4 <= data.size()) {
        std::uint32_t word;
        // The word is used only as a map key, so native byte order does not matter.
        std::memcpy(&word, data.data() + i, 4);
        auto it = seen.find(word);
        const bool usable = it != seen.end() && i - it->second <= 65535;
        // Read before seen is updated on the next line, which would overwrite it->second with i.
        const std::size_t from = usable ? it->second : 0;
        seen[word] = i;
        if (!usable) {
            ++i;
            continue;
        }
        std::size_t length = 4;
        // from + length may pass i, and the copy then overlaps its own output, which Snappy
        // decoding expands byte by byte.
        while (i + length < data.size() && data[from + length] == data[i + length]) {
            ++length;
        }
        appendLiteral(out, data.subspan(literalStart, i - literalStart));
        appendCopy(out, i - from, length);
        i += length;
        literalStart = i;
    }
    // Trailing bytes, including the last three that cannot start a word, go out as literals; empty
    // input yields only the length varint 0.
    appendLiteral(out, data.subspan(literalStart));
    return out;
}

} // namespace LevelDBWriter
