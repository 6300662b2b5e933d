/*
 * Tests FileUserDefaults, which keeps typed values in the JSON file <domain>.json inside a folder.
 * Each entry is stored as {"type", "value"}. Each set writes at once, creating the folder with
 * mode 0700 and the file with mode 0600. Entries it cannot read are kept on rewrite, a damaged
 * file makes open fail, and openSettingAside starts empty instead. A write that fails stays
 * pending until synchronize succeeds. The fixture uses a temporary folder as home.
 */
#include "KestovarCore/Preferences/FileUserDefaults.h"

#include "KestovarCore/JsonAccess.h"
#include "KestovarCore/XdgPaths.h"

#include "../TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using nlohmann::json;

namespace {

class FileUserDefaultsTests : public testing::Test {
protected:
    // This mirrors the default layout under the temporary home, but the tests always pass it to
    // open explicitly.
    std::filesystem::path folder() const { return m_home / ".config" / "kestovar"; }
    std::filesystem::path file() const { return folder() / "kestovar.json"; }

    std::unique_ptr<FileUserDefaults> open(std::string_view domain = FileUserDefaults::kStandardDomain) {
        auto opened = FileUserDefaults::open(folder(), domain);
        EXPECT_TRUE(opened.ok());
        // On failure, the fixture returns nullptr after recording the test failure.
        return opened.ok() ? std::move(opened).value() : nullptr;
    }
    json stored() const { return json::parse(TemporaryFolder::read(file())); }
    void store(const std::string& text) {
        std::filesystem::create_directories(folder());
        // Mode 0600 matches what the store itself writes.
        TemporaryFolder::put(file(), text, 0600);
    }

    TemporaryFolder m_home;
};

} // namespace

TEST_F(FileUserDefaultsTests, FolderFollowsXdgConfigHome) {
    // XDG_CONFIG_HOME takes priority over HOME when choosing the folder.
    const XdgPaths paths([](const std::string& name) -> std::optional<std::string> {
        if (name == "XDG_CONFIG_HOME") {
            return "/tmp/cfg";
        }
        return name == "HOME" ? std::optional<std::string>("/home/ada") : std::nullopt;
    });
    EXPECT_EQ(FileUserDefaults::folder(paths), "/tmp/cfg/kestovar");
}

TEST_F(FileUserDefaultsTests, MissingFileIsAnEmptyDomainAndNothingIsWrittenUntilASet) {
    auto defaults = open();
    EXPECT_FALSE(defaults->contains("tolvane.settings.v1"));
    // With nothing pending, synchronize succeeds without creating the folder.
    EXPECT_TRUE(defaults->synchronize().ok());
    EXPECT_FALSE(std::filesystem::exists(folder()));
}

TEST_F(FileUserDefaultsTests, SetWritesTaggedValuesPrivatelyAndReopens) {
    const auto date = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    {
        auto defaults = open();
        defaults->set("tolvane.settings.v1", UserDefaultsValue::data(R"({"bubbleSize":"large"})"));
        defaults->set("tolvane.hooks.declined", true);
        defaults->set("diagnostics.lastSeenCrashReport", date);
    }
    EXPECT_EQ(TemporaryFolder::mode(file()), 0600u);
    EXPECT_EQ(TemporaryFolder::mode(folder()), 0700u);
    // On disk, a boolean is stored as a tagged object.
    EXPECT_EQ(stored()["tolvane.hooks.declined"], json::parse(R"({"type":"boolean","value":true})"));

    auto reopened = open();
    EXPECT_EQ(reopened->data("tolvane.settings.v1"), R"({"bubbleSize":"large"})");
    EXPECT_EQ(reopened->boolean("tolvane.hooks.declined"), true);
    EXPECT_EQ(reopened->date("diagnostics.lastSeenCrashReport"), date);
}

TEST_F(FileUserDefaultsTests, TypedReadersAnswerNothingForAnotherType) {
    auto defaults = open();
    // A date-shaped string stays a string. The typed readers never convert, so 1 is neither a
    // boolean nor data.
    defaults->set("diagnostics.lastSeenCrashReport", "2025-01-01T00:00:00Z");
    defaults->set("flag", 1);
    EXPECT_EQ(defaults->date("diagnostics.lastSeenCrashReport"), std::nullopt);
    EXPECT_EQ(defaults->string("diagnostics.lastSeenCrashReport"), "2025-01-01T00:00:00Z");
    EXPECT_EQ(defaults->boolean("flag"), std::nullopt);
    EXPECT_EQ(defaults->data("flag"), std::nullopt);
    EXPECT_EQ(defaults->integer("flag"), 1);
}

TEST_F(FileUserDefaultsTests, UnreadableEntriesSurviveAWriteUntilReplaced) {
    // An unknown type tag and an untagged value both count as unreadable: value() gives nullopt
    // while contains() stays true.
    store(R"({"future":{"type":"url","value":"https://example.com"},"broken":7,
              "ok":{"type":"string","value":"v"}})");
    auto defaults = open();
    EXPECT_EQ(defaults->value("future"), std::nullopt);
    EXPECT_TRUE(defaults->contains("future"));
    defaults->set("new", false);
    // Writing another key copies the unreadable entries through unchanged.
    EXPECT_EQ(stored()["future"], json::parse(R"({"type":"url","value":"https://example.com"})"));
    EXPECT_EQ(stored()["broken"], 7);
    // set replaces an unreadable entry with a tagged one, and remove drops it.
    defaults->set("broken", 8);
    defaults->remove("future");
    EXPECT_EQ(stored()["broken"], json::parse(R"({"type":"integer","value":8})"));
    EXPECT_FALSE(stored().contains("future"));
    EXPECT_EQ(open()->string("ok"), "v");
}

TEST_F(FileUserDefaultsTests, DamagedFilesFailToOpen) {
    // Empty text, invalid JSON, or a top level that is not an object all fail to open.
    for (const char* text : {"", "not json", "[1,2]", "\"text\""}) {
        store(text);
        EXPECT_FALSE(FileUserDefaults::open(folder(), "kestovar").ok()) << text;
    }
    std::filesystem::remove(file());
    ::mkfifo(file().c_str(), 0600);
    EXPECT_FALSE(FileUserDefaults::open(folder(), "kestovar").ok());
}

TEST_F(FileUserDefaultsTests, DomainMustBeAPlainName) {
    // The empty name, "." and "..", and any name with a slash are rejected, so the file cannot
    // leave the folder.
    for (const char* domain : {"", ".", "..", "a/b", "../kestovar"}) {
        EXPECT_FALSE(FileUserDefaults::open(folder(), domain).ok()) << domain;
    }
    EXPECT_EQ(open("TolvaneApp")->file(), folder() / "TolvaneApp.json");
}

TEST_F(FileUserDefaultsTests, SettingAsideKeepsADamagedFile) {
    // Truncated JSON: open would fail on this, but openSettingAside starts with an empty domain
    // instead.
    store("{\"tolvane.settings.v1\": trunc");
    auto defaults = FileUserDefaults::openSettingAside(folder(), "kestovar");
    ASSERT_NE(defaults, nullptr);
    EXPECT_FALSE(defaults->contains("tolvane.settings.v1"));
    defaults->set("a", true);
    // After the first write, the damaged text is kept unchanged in kestovar.unreadable.json.
    EXPECT_EQ(TemporaryFolder::read(folder() / "kestovar.unreadable.json"),
              "{\"tolvane.settings.v1\": trunc");
    EXPECT_EQ(open()->boolean("a"), true);
}

TEST_F(FileUserDefaultsTests, FailedWriteStaysPendingForSynchronize) {
    auto defaults = open();
    std::filesystem::create_directories(folder().parent_path());
    // A regular file where the folder belongs makes the write fail, but the value is still kept in
    // memory.
    TemporaryFolder::put(folder(), "a file where the folder belongs", 0600);
    defaults->set("a", true);
    EXPECT_EQ(defaults->boolean("a"), true);
    EXPECT_FALSE(defaults->synchronize().ok());
    std::filesystem::remove(folder());
    // Once the obstacle is removed, synchronize writes the pending value.
    EXPECT_TRUE(defaults->synchronize().ok());
    EXPECT_EQ(open()->boolean("a"), true);
}
