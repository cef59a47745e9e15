#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/base/Log.h"

namespace Engine {
namespace {
namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};

// A failed step of opening or writing, with SQLite's code and message.
struct StoreFailure : std::runtime_error {
    StoreFailure(int c, const std::string& what) : std::runtime_error(what), code(c) {}
    int code;
};

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Only a file whose content is broken is set aside; one that merely cannot be opened or
// written now (permissions, a full disk, another process holding it) is left alone.
bool IsDamaged(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }
}  // namespace

// One open SQLite connection with the statements the store reuses.
class KeyValueStore::Database {
public:
    explicit Database(const std::string& path) {
        try {
            const int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            if (rc != SQLITE_OK) Throw(rc, "cannot open");
            Exec("PRAGMA busy_timeout=2000");
            Exec("PRAGMA journal_mode=DELETE");
            Exec("PRAGMA synchronous=FULL");
            CheckIntegrity();
            Exec(kSchema);
            _upsert = Prepare("INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)");
            _delete = Prepare("DELETE FROM entries WHERE key = ?1");
        } catch (...) {
            Close();
            throw;
        }
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { Close(); }

    void ReadAll(std::map<std::string, Entry, std::less<>>& out) {
        sqlite3_stmt* select = Prepare("SELECT key, kind, value FROM entries");
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) ReadRow(select, out);
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) Throw(rc, "cannot read the entries");
    }

    [[nodiscard]] bool ReadOnly() const { return sqlite3_db_readonly(_db, "main") == 1; }
    void Begin() { Exec("BEGIN IMMEDIATE"); }
    void Commit() { Exec("COMMIT"); }
    void Rollback() { sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr); }

    void Write(const std::string& key, const Entry& e) {
        sqlite3_reset(_upsert);
        sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(_upsert, 2, static_cast<int>(e.kind));
        switch (e.kind) {
            case EntryKind::Text:
                sqlite3_bind_text(_upsert, 3, e.text.data(), static_cast<int>(e.text.size()), SQLITE_TRANSIENT);
                break;
            case EntryKind::Int:
                sqlite3_bind_int(_upsert, 3, e.integer);
                break;
            case EntryKind::Float:
                sqlite3_bind_double(_upsert, 3, static_cast<double>(e.real));
                break;
        }
        Step(_upsert, "cannot write an entry");
    }

    void Erase(const std::string& key) {
        sqlite3_reset(_delete);
        sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        Step(_delete, "cannot delete an entry");
    }

private:
    void Close() {
        sqlite3_finalize(_upsert);
        sqlite3_finalize(_delete);
        sqlite3_close_v2(_db);
        _upsert = _delete = nullptr;
        _db = nullptr;
    }
    [[noreturn]] void Throw(int rc, const std::string& what) {
        throw StoreFailure(rc, what + ": " + (_db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc)));
    }
    void Exec(const char* sql) {
        const int rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) Throw(rc, std::string("'") + sql + "' failed");
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) Throw(rc, "cannot prepare a statement");
        return stmt;
    }
    void Step(sqlite3_stmt* stmt, const char* what) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) Throw(rc, what);
    }
    void CheckIntegrity() {
        sqlite3_stmt* check = Prepare("PRAGMA quick_check");
        const int rc = sqlite3_step(check);
        const auto* first = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        const std::string verdict = first != nullptr ? reinterpret_cast<const char*>(first) : "";
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) Throw(rc, "cannot check the file");
        if (verdict != "ok") throw StoreFailure(SQLITE_CORRUPT, "the file is damaged: " + verdict);
    }
    static void ReadRow(sqlite3_stmt* s, std::map<std::string, Entry, std::less<>>& out) {
        const auto* keyText = sqlite3_column_text(s, 0);
        if (keyText == nullptr) return;
        std::string key(reinterpret_cast<const char*>(keyText), static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        Entry e;
        switch (sqlite3_column_int(s, 1)) {
            case 0: {
                e.kind = EntryKind::Text;
                const auto* v = sqlite3_column_text(s, 2);
                if (v != nullptr)
                    e.text.assign(reinterpret_cast<const char*>(v),
                                  static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
                break;
            }
            case 1: {
                // A value this store could not have written reads as absent, never cut down.
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (sqlite3_column_type(s, 2) != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
                    v > std::numeric_limits<std::int32_t>::max()) {
                    return;
                }
                e.kind = EntryKind::Int;
                e.integer = static_cast<std::int32_t>(v);
                break;
            }
            case 2: {
                const int type = sqlite3_column_type(s, 2);
                const double v = sqlite3_column_double(s, 2);
                if ((type != SQLITE_FLOAT && type != SQLITE_INTEGER) || !std::isfinite(v) ||
                    std::fabs(v) > std::numeric_limits<float>::max()) {
                    return;
                }
                e.kind = EntryKind::Float;
                e.real = static_cast<float>(v);
                break;
            }
            default:
                return;  // a row of no kind this store writes
        }
        out[std::move(key)] = std::move(e);
    }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
};

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() { return std::unique_ptr<KeyValueStore>(new KeyValueStore()); }

namespace {
// Moves an unreadable database (and any journal beside it, which must never be applied to
// the fresh file) to a name of its own. Returns the new name, or empty when it could not.
std::string SetAside(const std::string& path) {
    std::string target = path + ".unreadable-" + UtcStamp();
    for (int n = 2; fs::exists(target); ++n) target = path + ".unreadable-" + UtcStamp() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("store: cannot move the unreadable file " + path + " aside: " + ec.message());
        return {};
    }
    for (const char* side : kSideFiles) {
        if (fs::exists(path + side)) fs::rename(path + side, target + side, ec);
    }
    return target;
}
}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    store->_path = path;
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            store->_entries.clear();
            auto db = std::make_unique<Database>(path);
            db->ReadAll(store->_entries);
            if (db->ReadOnly()) {
                // Its entries are shown, but no change could reach it.
                Log::Error("store: the database " + path +
                           " cannot be written; keeping changes in memory only, nothing will be saved");
                return store;
            }
            store->_db = std::move(db);
            return store;
        } catch (const StoreFailure& failure) {
            if (attempt == 0 && IsDamaged(failure.code) && fs::exists(path)) {
                const std::string aside = SetAside(path);
                if (!aside.empty()) {
                    store->_setAside = aside;
                    Log::Error("store: the database " + path + " cannot be opened or read (" + failure.what() +
                               "); the unreadable file was kept as " + aside + "; starting from an empty store");
                    continue;
                }
            }
            Log::Error("store: the database " + path + " cannot be opened or read (" + failure.what() +
                       "); keeping entries in memory only, nothing will be written to it");
            break;
        }
    }
    store->_entries.clear();
    return store;
}

void KeyValueStore::Put(std::string_view key, Entry entry) {
    auto it = _entries.find(key);
    if (it == _entries.end()) it = _entries.emplace(std::string(key), Entry{}).first;
    it->second = std::move(entry);
    _dirty.emplace(key);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Put(key, Entry{EntryKind::Text, std::string(value), 0, 0.0F});
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, Entry{EntryKind::Int, {}, value, 0.0F});
}

void KeyValueStore::SetFloat(std::string_view key, float value) { Put(key, Entry{EntryKind::Float, {}, 0, value}); }

const KeyValueStore::Entry* KeyValueStore::Find(std::string_view key) const {
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) const {
    const Entry* e = Find(key);
    if (e == nullptr || e->kind != EntryKind::Text) return std::nullopt;
    return e->text;
}

std::optional<std::int32_t> KeyValueStore::GetInt(std::string_view key) const {
    const Entry* e = Find(key);
    if (e == nullptr || e->kind != EntryKind::Int) return std::nullopt;
    return e->integer;
}

std::optional<float> KeyValueStore::GetFloat(std::string_view key) const {
    const Entry* e = Find(key);
    if (e == nullptr || e->kind != EntryKind::Float) return std::nullopt;
    return e->real;
}

std::optional<KeyValueStore::EntryKind> KeyValueStore::KindOf(std::string_view key) const {
    const Entry* e = Find(key);
    if (e == nullptr) return std::nullopt;
    return e->kind;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return;
    _entries.erase(it);
    _dirty.emplace(key);
}

bool KeyValueStore::Save() {
    if (_db == nullptr) {
        // A store in memory by choice has nothing more to do; one that lost its file
        // (logged at open) must not report the changes as kept.
        if (_path.empty()) _dirty.clear();
        return _path.empty();
    }
    if (_dirty.empty()) return true;
    try {
        _db->Begin();
        for (const std::string& key : _dirty) {
            const Entry* e = Find(key);
            if (e != nullptr) {
                _db->Write(key, *e);
            } else {
                _db->Erase(key);
            }
        }
        _db->Commit();
    } catch (const StoreFailure& failure) {
        _db->Rollback();
        if (!_saveFailing) {
            Log::Error("store: saving to " + _path + " failed, nothing was written (" + failure.what() +
                       "); changes are kept in memory and saved again at the next save");
        }
        _saveFailing = true;
        return false;
    }
    _saveFailing = false;
    _dirty.clear();
    return true;
}

}  // namespace Engine
