/*
 * Tests how ResourceBundle lists the folders to search for "<name>.bundle", picks the first one
 * that holds such a folder, and otherwise calls a fallback. The fixture builds a scratch tree with
 * share/kestovar and bin, cleared before and after each test.
 */
#include "KestovarCore/ResourceBundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ResourceBundleTests : public testing::Test {
protected:
    void SetUp() override {
        // The pid in the name keeps concurrent test processes apart; remove_all first clears a
        // tree left under the same name.
        m_root = fs::temp_directory_path() / ("kestovar-bundles-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "share/kestovar");
        fs::create_directories(m_root / "bin");
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
};

TEST_F(ResourceBundleTests, SameFolderIsSearchedOnce) {
    // The second entry names the first folder through ".." and ".", yet it appears only once, in
    // the first position; an empty MainBundle gives no candidates.
    const ResourceBundle::MainBundle main{m_root / "share/kestovar", m_root / "bin/../share/kestovar/.",
                                          m_root / "bin"};
    EXPECT_EQ(ResourceBundle::candidates(main),
              (std::vector<fs::path>{m_root / "share/kestovar", m_root / "bin"}));
    EXPECT_TRUE(ResourceBundle::candidates({}).empty());
}

TEST_F(ResourceBundleTests, FirstCandidateHoldingTheBundleWins) {
    fs::create_directories(m_root / "bin/Kestovar_Test.bundle");
    const ResourceBundle::MainBundle main{m_root / "share/kestovar", std::nullopt, m_root / "bin"};
    auto fallback = [] { return fs::path("/fallback"); };
    // At first only bin holds the bundle, so it wins; once share/kestovar holds one too, that
    // folder wins because it comes earlier in the candidate order.
    EXPECT_EQ(ResourceBundle::locate("Kestovar_Test", main, fallback), m_root / "bin/Kestovar_Test.bundle");

    fs::create_directories(m_root / "share/kestovar/Kestovar_Test.bundle");
    EXPECT_EQ(ResourceBundle::locate("Kestovar_Test", main, fallback),
              m_root / "share/kestovar/Kestovar_Test.bundle");
}

TEST_F(ResourceBundleTests, AFileIsNoBundleAndNothingFoundUsesTheFallback) {
    // A regular file with the bundle's name does not count, so nothing is found and locate returns
    // the fallback's path.
    std::ofstream(m_root / "bin/Kestovar_Test.bundle") << "not a folder";
    const ResourceBundle::MainBundle main{std::nullopt, std::nullopt, m_root / "bin"};
    EXPECT_EQ(ResourceBundle::locate("Kestovar_Test", main, [] { return fs::path("/fallback"); }),
              "/fallback");
}

TEST_F(ResourceBundleTests, TheBuildCopiesTheCoreBundle) {
    // The one-argument form depends on the build placing the core bundle, with its es.lproj
    // folder, where locate searches.
    EXPECT_TRUE(fs::is_directory(ResourceBundle::locate("Kestovar_KestovarCore") / "es.lproj"));
}

} // namespace
