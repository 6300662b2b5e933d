// Random-mutation fuzzing of the LevelDB, Snappy and byte readers. Not part
// of the CTest run; build the sanitizer configuration and run by hand:
//
//   ChromiumStorageFuzz [seconds=60] [seed]
//
// Each round mutates a valid input (bit flips, byte stores, inserts,
// deletions, truncation, splices of two inputs, length-field fiddling) and
// hands it to one decoder. A crash or sanitizer report is the failure; the
// few invariants checked here print and abort.

#include "BuiltInModules/ChromiumStorage/ByteReader.h"
#include "BuiltInModules/ChromiumStorage/LevelDBKeyReader.h"
#include "BuiltInModules/ChromiumStorage/LevelDBLog.h"
#include "BuiltInModules/ChromiumStorage/LevelDBTable.h"
#include "BuiltInModules/ChromiumStorage/Snappy.h"

#include "LevelDBWriter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using LevelDBWriter::bytes;

// Valid seed inputs, grouped by the decoder each one feeds.
struct Corpus {
    std::vector<Bytes> logs;
    std::vector<Bytes> tables;
    std::vector<Bytes> blocks;
    std::vector<Bytes> snappy;
};

// The first log holds three batches for key k, at sequences 5, 7 and 9, one of them with a 40
// 000-byte value. A second, small log gives a short input to mutate.
Corpus makeCorpus() {
    Corpus corpus;
    {
        LevelDBWriter::Log log;
        log.add(LevelDBWriter::batch(5, {{bytes("k"), bytes("v")}, {bytes("j"), std::nullopt}}));
        log.add(LevelDBWriter::batch(7, {{bytes("k"), bytes(std::string(40'000, 'x'))}}));
        log.add(LevelDBWriter::batch(9, {{bytes("k"), std::nullopt}}));
        corpus.logs.push_back(log.content());
        LevelDBWriter::Log small;
        small.add(LevelDBWriter::batch(1, {{bytes("k"), bytes("small")}}));
        corpus.logs.push_back(small.content());
    }
    // Forty keys, each with a value at sequence 50 + i and a deletion at sequence 10. The table is
    // built once without compression and once with Snappy.
    for (auto compression : {LevelDBWriter::Compression::none, LevelDBWriter::Compression::snappy}) {
        LevelDBWriter::Table table(128, compression);
        for (int i = 0; i < 40; ++i) {
            const std::string key = "key" + std::to_string(100 + i);
            table.add(bytes(key), 50 + static_cast<std::uint64_t>(i),
                      bytes("value of " + key + " repeated " + key));
            table.add(bytes(key), 10, std::nullopt);
        }
        corpus.tables.push_back(table.finish());
    }
    // Three entries; "apple" and "apricot" share a prefix.
    corpus.blocks.push_back(LevelDBWriter::block(
        {{bytes("apple"), bytes("1")}, {bytes("apricot"), bytes("22")}, {bytes("banana"), bytes("333")}}, 2));
    // Repetitive JSON text, so the compressor has repeats to copy. Beside the compressed text, the
    // corpus gets a literal-only encoding of its first 300 characters and a short hand-made
    // stream.
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "{\"unreadIds\":[\"local_" + std::to_string(i % 13) + "\"]}";
    }
    corpus.snappy.push_back(LevelDBWriter::snappyCompress(bytes(text)));
    corpus.snappy.push_back(LevelDBWriter::snappyLiterals(bytes(text.substr(0, 300))));
    corpus.snappy.push_back(Bytes{0x06, 0x00, 'a', 0x05, 0x01});
    return corpus;
}

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : m_random(seed) {}

    // Uniform in [0, bound - 1]. A bound of 0 returns 0 instead of building an invalid range, so
    // callers may pass an empty size; callers that index with the result check for empty first.
    std::size_t below(std::size_t bound) {
        return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(m_random);
    }

    // Applies one to four random edits in a row to its own copy of data; other is read only, as
    // the source for splices.
    Bytes mutate(Bytes data, const Bytes& other) {
        const std::size_t rounds = 1 + below(4);
        for (std::size_t r = 0; r < rounds; ++r) {
            switch (below(8)) {
            case 0: // flip a bit
                if (!data.empty()) {
                    // XORs one of the eight bit positions of one byte.
                    data[below(data.size())] ^= static_cast<std::uint8_t>(1u << below(8));
                }
                break;
            case 1: // store an interesting byte
                if (!data.empty()) {
                    static constexpr std::uint8_t kInteresting[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x7F,
                                                                    0x80, 0xF0, 0xFC, 0xFE, 0xFF};
                    data[below(data.size())] = kInteresting[below(sizeof kInteresting)];
                }
                break;
            case 2: // random byte
                if (!data.empty()) {
                    data[below(data.size())] = static_cast<std::uint8_t>(below(256));
                }
                break;
            case 3: // truncate
                // The new size runs from 0 to the full size; the full size leaves data unchanged.
                data.resize(below(data.size() + 1));
                break;
            case 4: { // delete a run
                if (data.empty()) {
                    break;
                }
                const std::size_t at = below(data.size());
                // The run length is 1 to min(16, bytes left from at), so the erase never passes
                // the end. Example: size 5 and at 3 give n of 1 or 2.
                const std::size_t n = 1 + below(std::min<std::size_t>(16, data.size() - at));
                data.erase(data.begin() + static_cast<std::ptrdiff_t>(at),
                           data.begin() + static_cast<std::ptrdiff_t>(at + n));
                break;
            }
            case 5: { // insert random bytes
                // at may equal the size, which appends the run at the end.
                const std::size_t at = below(data.size() + 1);
                Bytes run(1 + below(16));
                for (auto& b : run) {
                    b = static_cast<std::uint8_t>(below(256));
                }
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
                break;
            }
            case 6: { // splice in a run of another input
                if (other.empty()) {
                    break;
                }
                const std::size_t from = below(other.size());
                // n is capped by the bytes left in other after from. Example: other size 10 and
                // from 8 give n of 1 or 2.
                const std::size_t n = 1 + below(std::min<std::size_t>(64, other.size() - from));
                const std::size_t at = below(data.size() + 1);
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(at),
                            other.begin() + static_cast<std::ptrdiff_t>(from),
                            other.begin() + static_cast<std::ptrdiff_t>(from + n));
                break;
            }
            case 7: // overwrite a varint-sized run with 0xFF (huge lengths)
                // The start may equal the size, which writes nothing. The loop stops at the data
                // end, and the limit 1 + below(10) is drawn again on every check.
                for (std::size_t i = below(data.size() + 1), n = 0; i < data.size() && n < 1 + below(10);
                     ++i, ++n) {
                    data[i] = 0xFF;
                }
                break;
            }
        }
        return data;
    }

private:
    std::mt19937_64 m_random;
};

// Aborts instead of returning, so the run stops with a failure status at the first broken
// invariant.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace

// A duration of 0 or an unparsable one skips the loop. The seed is printed so that a failing run
// can be repeated by passing it as the second argument.
int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const std::uint64_t seed =
        argc > 2 ? std::strtoull(argv[2], nullptr, 10) : static_cast<std::uint64_t>(std::random_device{}());
    std::printf("fuzzing for %.0f s with seed %llu\n", seconds, static_cast<unsigned long long>(seed));

    const Corpus corpus = makeCorpus();
    Mutator mutator(seed);
    // Draws from the same generator as the mutations, so the whole run follows from the seed.
    // Every list passed here is non-empty, so the index is always valid.
    const auto pick = [&](const std::vector<Bytes>& list) -> const Bytes& {
        return list[mutator.below(list.size())];
    };
    // Keys present in the corpus (k, j, key120, key139), plus the empty key and the absent zzz.
    const std::vector<Bytes> keys{bytes("k"),      bytes("j"), bytes("key120"),
                                  bytes("key139"), bytes(""),  bytes("zzz")};

    // Indexed by target 0 to 5, in the order of names below.
    long counts[6] = {};
    long successes[6] = {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long round = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // Checks the clock only once per 64 rounds.
        for (int batch = 0; batch < 64; ++batch, ++round) {
            const int target = static_cast<int>(mutator.below(6));
            ++counts[target];
            const Bytes& key = pick(keys);
            switch (target) {
            case 0: { // Snappy
                const Bytes input = mutator.mutate(pick(corpus.snappy), pick(corpus.tables));
                auto output = Snappy::decompress(input);
                if (output) {
                    ++successes[0];
                    ByteReader reader(input);
                    // On success the leading varint has already been decoded, so it is
                    // dereferenced directly; the decoded size must equal that declared size.
                    if (output->size() != *reader.varint()) {
                        fail("snappy output length differs from the declared one");
                    }
                }
                break;
            }
            case 1: { // log
                const Bytes input = mutator.mutate(pick(corpus.logs), pick(corpus.logs));
                // Only successes are counted; failure is an expected answer to damaged input.
                if (LevelDBLog::newest(key, input)) {
                    ++successes[1];
                }
                break;
            }
            case 2: { // table
                const Bytes input = mutator.mutate(pick(corpus.tables), pick(corpus.tables));
                if (LevelDBTable::newest(key, input)) {
                    ++successes[2];
                }
                break;
            }
            case 3: { // block decoding
                const Bytes input = mutator.mutate(pick(corpus.blocks), pick(corpus.blocks));
                if (LevelDBTable::entries(input)) {
                    ++successes[3];
                }
                break;
            }
            case 4: { // byte reader on random operations
                const Bytes input = mutator.mutate(pick(corpus.snappy), pick(corpus.logs));
                ByteReader reader(input);
                bool ok = true;
                // Up to 32 random operations, stopping at the first failure. Widths 0 to 9 include
                // one past eight bytes, and lengths -2 to 37 include negative ones.
                for (int op = 0; op < 32 && ok; ++op) {
                    switch (mutator.below(3)) {
                    case 0:
                        ok = reader.varint().ok();
                        break;
                    case 1:
                        ok = reader.littleEndian(static_cast<std::int64_t>(mutator.below(10))).ok();
                        break;
                    case 2:
                        ok = reader.bytes(static_cast<std::int64_t>(mutator.below(40)) - 2).ok();
                        break;
                    }
                    // Checked after every operation, failed ones included, since a failure must
                    // leave the cursor inside its view.
                    if (reader.offset() < 0 || reader.remaining() < 0) {
                        fail("byte reader left its view");
                    }
                }
                // Counts inputs on which all 32 operations succeeded.
                successes[4] += ok;
                break;
            }
            case 5: { // the key reader over a damaged folder
                // A mutated table, a mutated log and an intact table, in listing order.
                const std::vector<Bytes> files{mutator.mutate(pick(corpus.tables), pick(corpus.tables)),
                                               mutator.mutate(pick(corpus.logs), pick(corpus.logs)),
                                               pick(corpus.tables)};
                LevelDBKeyReader reader(key);
                const LevelDBKeyReader::Listing listing{
                    {"/db/1.ldb", {}}, {"/db/2.log", {}}, {"/db/3.ldb", {}}};
                auto outcome = reader.read(listing, [&](const std::string& path) -> std::optional<Bytes> {
                    // path[4] is the digit after "/db/", so '1' to '3' select files 0 to 2.
                    return files[static_cast<std::size_t>(path[4] - '1')];
                });
                if (outcome) {
                    ++successes[5];
                }
                break;
            }
            }
        }
    }
    const char* names[6] = {"snappy", "log", "table", "block", "bytes", "folder"};
    std::printf("%ld rounds\n", round);
    for (int i = 0; i < 6; ++i) {
        std::printf("  %-7s %9ld inputs, %9ld decoded\n", names[i], counts[i], successes[i]);
    }
    return 0;
}
