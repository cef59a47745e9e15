#pragma once
// The device's persistent key-value store: text, 32-bit integer and 32-bit float entries
// kept in one SQLite database file. Changes stay in memory until Save(), which writes them
// all in one transaction, so a crash or a kill at any moment leaves on disk either
// everything as of the previous Save() or everything as of this one. Keys and values only
// ever reach SQLite as bound parameters.
//
// A database file whose content is damaged is renamed aside
// ("<file>.unreadable-<UTC date>-<time>", never deleted), an error is logged and an empty
// store takes its place. A file that merely cannot be opened or written (permissions, a
// full disk, a folder in its place) is never renamed: the store keeps its entries in memory
// only and says so once in the log (a read-only file's entries are still read). An entry
// whose value this store could not have written (an integer beyond 32 bits, say) reads as
// absent.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

class KeyValueStore {
public:
    enum class EntryKind { Text = 0, Int = 1, Float = 2 };

    // Opens (creating when absent) the database at `path`; its folder is created too.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path);
    // A store that never touches the disk.
    static std::unique_ptr<KeyValueStore> InMemory();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    ~KeyValueStore();

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    // Each Get is empty when the key is absent or holds an entry of another kind.
    [[nodiscard]] std::optional<std::string> GetString(std::string_view key) const;
    [[nodiscard]] std::optional<std::int32_t> GetInt(std::string_view key) const;
    [[nodiscard]] std::optional<float> GetFloat(std::string_view key) const;
    [[nodiscard]] std::optional<EntryKind> KindOf(std::string_view key) const;
    [[nodiscard]] bool HasKey(std::string_view key) const { return KindOf(key).has_value(); }
    void DeleteKey(std::string_view key);

    // One entry: its kind and the value of that kind.
    struct Entry {
        EntryKind kind = EntryKind::Text;
        std::string text;
        std::int32_t integer = 0;
        float real = 0.0F;
    };
    // Every entry as it stands now (changes not yet saved included), by key.
    [[nodiscard]] const std::map<std::string, Entry, std::less<>>& Entries() const { return _entries; }
    void Set(std::string_view key, Entry entry) { Put(key, std::move(entry)); }

    // Writes every change since the last successful Save in one transaction. On failure
    // (logged) nothing of it reaches the disk and the changes stay pending for the next try;
    // a store that could not open its file reports every Save as failed.
    bool Save();
    [[nodiscard]] bool HasPendingChanges() const { return !_dirty.empty(); }

    // The database file asked for at open, or empty for a store made in memory.
    [[nodiscard]] const std::string& Path() const { return _path; }
    // False for a store in memory, by choice or because its file could not be used.
    [[nodiscard]] bool IsPersistent() const { return _db != nullptr; }
    // Where an unreadable file found at open was moved to, or empty.
    [[nodiscard]] const std::string& SetAsidePath() const { return _setAside; }

private:
    class Database;

    KeyValueStore();
    void Put(std::string_view key, Entry entry);
    [[nodiscard]] const Entry* Find(std::string_view key) const;

    std::string _path;
    std::string _setAside;
    std::unique_ptr<Database> _db;
    std::map<std::string, Entry, std::less<>> _entries;
    std::set<std::string, std::less<>> _dirty;
    bool _saveFailing = false;  // the last Save failed and said so
};

}  // namespace Engine
