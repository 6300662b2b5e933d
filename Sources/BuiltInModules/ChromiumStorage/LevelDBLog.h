#pragma once

#include "BuiltInModules/ChromiumStorage/LevelDB.h"

#include <cstdint>
#include <optional>

// Finds one key in the bytes of one LevelDB write-ahead log file.
namespace LevelDBLog {

inline constexpr std::int64_t kBlockSize = 32'768;
inline constexpr std::int64_t kHeaderSize = 7;

// The newest version of `key` in the log, or nothing. Never fails: a torn
// end stops the scan, a damaged record gives up the rest of its block, and
// a batch that does not decode is skipped whole.
std::optional<LevelDB::Entry> newest(ByteView key, ByteView log);

} // namespace LevelDBLog
