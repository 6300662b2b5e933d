/*
 * Tests the CRC-32C checksum, which treats a list of views as one concatenated stream. It checks
 * standard test values, the empty input, the result of splitting an input across views, LevelDB's
 * masked form, and agreement among threads that all call it at once.
 */
#include "BuiltInModules/ChromiumStorage/CRC32C.h"
#include "BuiltInModules/ChromiumStorage/LevelDB.h"

#include <gtest/gtest.h>

#include <string_view>
#include <thread>

namespace {

// Reinterprets the characters as bytes without copying, so the view is only valid while the text
// lives; string literals satisfy this here.
ByteView view(std::string_view text) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(CRC32CTests, KnownValues) {
    EXPECT_EQ(CRC32C::checksum({view("123456789")}), 0xE3069283u);
    // iSCSI test vectors.
    const Bytes zeros(32, 0x00);
    const Bytes ones(32, 0xFF);
    Bytes ascending(32);
    for (std::uint8_t i = 0; i < 32; ++i) {
        ascending[i] = i;
    }
    EXPECT_EQ(CRC32C::checksum({zeros}), 0x8A9136AAu);
    EXPECT_EQ(CRC32C::checksum({ones}), 0x62A8AB43u);
    EXPECT_EQ(CRC32C::checksum({ascending}), 0x46DD794Eu);
}

TEST(CRC32CTests, MaskedForm) {
    EXPECT_EQ(LevelDB::masked(0xE3069283u), 0xC78AB0E5u);
    // The mask of zero is nonzero, so masking adds a constant as well as moving bits.
    EXPECT_EQ(LevelDB::masked(0), 0xA282EAD8u);
}

TEST(CRC32CTests, EmptyInputIsZero) {
    EXPECT_EQ(CRC32C::checksum({}), 0u);
    // Empty views contribute nothing, so only their absence of bytes matters, not their count.
    EXPECT_EQ(CRC32C::checksum({view(""), view("")}), 0u);
}

TEST(CRC32CTests, ViewsChecksumAsTheirConcatenation) {
    EXPECT_EQ(CRC32C::checksum({view("ab"), view("c")}), CRC32C::checksum({view("abc")}));
    EXPECT_EQ(CRC32C::checksum({view(""), view("1234"), view("56789")}), 0xE3069283u);
}

// Eight threads call checksum at the same time, each possibly the process's first call. Each must
// get the reference value, so any one-time setup behind checksum has to be complete before a
// thread uses it.
TEST(CRC32CTests, FirstUseFromManyThreadsAgrees) {
    std::vector<std::uint32_t> results(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&results, i] { results[i] = CRC32C::checksum({view("123456789")}); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (std::uint32_t result : results) {
        EXPECT_EQ(result, 0xE3069283u);
    }
}

} // namespace
