#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreSetup.h"
#include "support/HeadlessRuntime.h"

namespace {

namespace fs = std::filesystem;
using Engine::KeyValueStore;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(p, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    KeyValueStoreTest() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tamberlok-store-" + std::to_string(rd()));
        fs::create_directories(dir);
        path = (dir / "store.db").string();
        Engine::Log::SetQuiet(true);
        Engine::Log::BeginCapture();
    }
    ~KeyValueStoreTest() override {
        Engine::Log::EndCapture();
        Engine::Log::SetQuiet(false);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().find(".unreadable-") != std::string::npos) found.push_back(e.path());
        }
        return found;
    }

    fs::path dir;
    std::string path;
};

TEST_F(KeyValueStoreTest, EntriesReachTheDiskOnlyWhenSaved) {
    {
        auto store = KeyValueStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        store->SetString("text", "hello");
        store->SetInt("low", std::numeric_limits<std::int32_t>::min());
        store->SetInt("high", std::numeric_limits<std::int32_t>::max());
        store->SetFloat("real", 0.1F);
        store->SetString("gone", "x");
        EXPECT_TRUE(store->Save());
        store->DeleteKey("gone");
        store->SetString("unsaved", "lost");
        EXPECT_TRUE(store->Save());
        store->SetString("unsaved2", "lost too");  // never saved
    }
    auto store = KeyValueStore::Open(path);
    EXPECT_EQ(store->GetString("text"), "hello");
    EXPECT_EQ(store->GetInt("low"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("high"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->GetFloat("real"), 0.1F) << "a float comes back bit for bit";
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetString("unsaved"), "lost");
    EXPECT_FALSE(store->HasKey("unsaved2"));
    EXPECT_TRUE(store->SetAsidePath().empty());
    EXPECT_EQ(Engine::Log::EndCapture(), "") << "a healthy store logs nothing";
}

TEST_F(KeyValueStoreTest, AnEntryReadsOnlyAsItsOwnKind) {
    auto store = KeyValueStore::InMemory();
    store->SetInt("k", 7);
    EXPECT_FALSE(store->GetString("k").has_value());
    EXPECT_FALSE(store->GetFloat("k").has_value());
    EXPECT_EQ(store->KindOf("k"), KeyValueStore::EntryKind::Int);
    store->SetString("k", "7");
    EXPECT_FALSE(store->GetInt("k").has_value()) << "writing another kind replaces the entry";
    EXPECT_EQ(store->GetString("k"), "7");
    EXPECT_FALSE(store->GetString("absent").has_value());
    EXPECT_TRUE(store->Save()) << "a store in memory by choice saves trivially";
}

TEST_F(KeyValueStoreTest, KeysAndValuesAreDataNeverSql) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"'; DROP TABLE entries; --", "value"},
        {"quote\"s", "it's \"quoted\""},
        {"percent %s %n", "?1 ?2 :name @x $y"},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"ünïcødé ключ", "値 ✓"},
        {"", "empty key"},
    };
    {
        auto store = KeyValueStore::Open(path);
        for (const auto& [k, v] : entries) store->SetString(k, v);
        ASSERT_TRUE(store->Save());
    }
    auto store = KeyValueStore::Open(path);
    for (const auto& [k, v] : entries) EXPECT_EQ(store->GetString(k), v) << k;
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsSetAsideAndAFreshStoreTakesItsPlace) {
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const std::vector<Case> cases = {
        {"not a database", [&] { WriteBytes(path, "this is certainly not an SQLite database, just text\n"); }},
        {"damaged pages",
         [&] {
             {
                 auto store = KeyValueStore::Open(path);
                 for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
                 ASSERT_TRUE(store->Save());
             }
             WriteBytes(path, std::string(3000, '\xAB'), 4096);
         }},
        {"damaged header",
         [&] {
             {
                 auto store = KeyValueStore::Open(path);
                 store->SetString("a", "b");
                 ASSERT_TRUE(store->Save());
             }
             WriteBytes(path, std::string(16, 'Z'), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.damage();
        WriteBytes(path + "-journal", "a stale journal, which must not stay beside the fresh file");
        const std::string before = ReadBytes(path);
        Engine::Log::BeginCapture();

        auto store = KeyValueStore::Open(path);
        const std::string log = Engine::Log::EndCapture();
        EXPECT_NE(log.find("cannot be opened or read"), std::string::npos) << log;
        EXPECT_NE(log.find("kept as"), std::string::npos) << log;
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasKey("a"));
        const auto aside = SetAsideFiles();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(store->SetAsidePath().find(path + ".unreadable-"), 0U);
        EXPECT_EQ(ReadBytes(store->SetAsidePath()), before) << "kept byte for byte";
        EXPECT_FALSE(fs::exists(path + "-journal"));

        store->SetString("after", "works");
        EXPECT_TRUE(store->Save());
        store.reset();
        EXPECT_EQ(KeyValueStore::Open(path)->GetString("after"), "works");
    }
}

TEST_F(KeyValueStoreTest, AnEmptyFileIsANewStoreNotADamagedOne) {
    WriteBytes(path, "");
    auto store = KeyValueStore::Open(path);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->SetAsidePath().empty());
    EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(KeyValueStoreTest, WithoutAUsableFolderTheStoreLivesInMemoryAndSaysSavesFail) {
    WriteBytes(dir / "file", "a file where the folder should be");
    auto store = KeyValueStore::Open((dir / "file" / "store.db").string());
    EXPECT_NE(Engine::Log::EndCapture().find("in memory only"), std::string::npos);
    Engine::Log::BeginCapture();
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("n", 3);
    EXPECT_EQ(store->GetInt("n"), 3);
    EXPECT_FALSE(store->Save()) << "nothing was kept, so the save must not claim it was";
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_TRUE(SetAsideFiles().empty()) << "there was no file to set aside";
}

TEST_F(KeyValueStoreTest, TheRuntimesStoreLivesInItsDataFolderAndIsBoundInTheApplicationScope) {
    Engine::RuntimeOptions options;
    options.dataDir = (dir / "nested" / "data/").string();
    EXPECT_EQ(Engine::DataFolder(options), (dir / "nested" / "data").string());
    EXPECT_TRUE(fs::is_directory(dir / "nested" / "data"));

    TestSupport::HeadlessRuntime rt(options);
    Engine::KeyValueStore& store = Engine::InstallStore(rt.runtime);
    EXPECT_EQ(&rt.runtime.AppScope().Resolve<Engine::KeyValueStore>(), &store);
    EXPECT_EQ(store.Path(), (dir / "nested" / "data" / Engine::kStoreFileName).string());
    store.SetInt("n", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(fs::exists(store.Path()));
}

TEST_F(KeyValueStoreTest, AFileThatMerelyCannotBeOpenedIsNeverSetAsideAndTheStoreSaysSoOnce) {
    // A folder where the database should be: SQLite cannot open it, but nothing is damaged.
    fs::create_directories(path);
    WriteBytes(fs::path(path) / "keep.txt", "something of the player's");
    for (int start = 0; start < 3; ++start) {
        Engine::Log::BeginCapture();
        auto store = KeyValueStore::Open(path);
        const std::string log = Engine::Log::EndCapture();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(store->SetAsidePath().empty());
        store->SetInt("n", 3);
        EXPECT_EQ(store->GetInt("n"), 3) << "the game runs on from memory";
        EXPECT_FALSE(store->Save());
        std::size_t lines = 0;
        for (char c : log) lines += c == '\n' ? 1 : 0;
        EXPECT_EQ(lines, 1U) << log;
        EXPECT_NE(log.find("in memory only"), std::string::npos) << log;
    }
    EXPECT_TRUE(SetAsideFiles().empty()) << "every start set the folder aside again";
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(ReadBytes(fs::path(path) / "keep.txt"), "something of the player's");
}

TEST_F(KeyValueStoreTest, AStoredValueThisStoreCouldNotHaveWrittenReadsAsAbsentNotCutDown) {
    {
        auto store = KeyValueStore::Open(path);
        store->SetInt("fits", 7);
        ASSERT_TRUE(store->Save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* rows =
        "INSERT INTO entries (key, kind, value) VALUES ('big', 1, 4294967297), ('small', 1, -2147483649),"
        " ('text', 1, 'twelve'), ('huge', 2, 1e300), ('max', 1, 2147483647)";
    EXPECT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    auto store = KeyValueStore::Open(path);
    EXPECT_EQ(store->GetInt("fits"), 7);
    EXPECT_EQ(store->GetInt("max"), 2147483647);
    for (const char* key : {"big", "small", "text"}) EXPECT_EQ(store->GetInt(key), std::nullopt) << key;
    EXPECT_EQ(store->GetFloat("huge"), std::nullopt);
}

}  // namespace
