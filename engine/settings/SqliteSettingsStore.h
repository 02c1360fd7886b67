// The persistent settings store: one SQLite file in WAL mode, one row per key. Every write is
// committed before it returns; `Commit` writes a group of rows in one transaction. A file that is not a
// usable store is moved aside (never deleted) with an error in the log, and a fresh store takes its place.
#pragma once

#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/SettingsStore.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteSettingsStore final : public SettingsStore {
public:
    /// How far a committed write is guaranteed to survive.
    enum class Sync {
        /// Survives the process being killed at any moment (crash, SIGKILL, the OS reclaiming the
        /// app); a power cut may roll back the last writes but never corrupts the file.
        Process,
        /// Also survives a power cut: every commit waits for the disk (an fsync per write).
        Power,
    };

    /// Opens or creates the store at `path`, creating its parent directories. A file that is not a
    /// database, is corrupt or belongs to another program is renamed, untouched, to
    /// `<path>.corrupt-<unix-time>` (with its -wal, -shm and -journal files) and replaced by an empty store.
    /// Throws `SettingsError` naming the path when the store cannot be opened at all (e.g. the directory
    /// is not writable, or the path is a folder).
    static std::unique_ptr<SqliteSettingsStore> Open(const std::string& path, Sync sync = Sync::Process);

    /// What the store at `path` holds, copied into memory without writing anything there: for a
    /// copy of the game that may not write the file (it cannot lock it, or open it to write),
    /// which then plays from its progress in memory. A file that is missing, not a store of
    /// this game, or unreadable gives an empty copy (logged, except when missing).
    static std::unique_ptr<MemorySettingsStore> ReadCopy(const std::string& path);

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    /// The file this store lives in.
    const std::string& Path() const { return _path; }

    // Reads and writes throw `SettingsError` naming the file when SQLite fails (disk full,
    // I/O error); a write that throws has not been stored.
    bool Has(std::string_view key) const override;
    std::optional<std::int32_t> GetInt(std::string_view key) const override;
    std::optional<float> GetFloat(std::string_view key) const override;
    std::optional<std::string> GetText(std::string_view key) const override;
    std::optional<UnfitValue> GetUnfit(std::string_view key) const override;

    void SetInt(std::string_view key, std::int32_t value) override;
    /// Throws `std::invalid_argument` for NaN, which SQLite would silently turn into NULL.
    void SetFloat(std::string_view key, float value) override;
    void SetText(std::string_view key, std::string_view value) override;
    /// One autocommitted statement, like every write.
    void Clear() override;
    /// One transaction: the rows of the keys `keep` refuses are deleted, the others stay as stored.
    void ClearExcept(const std::function<bool(std::string_view key)>& keep) override;

    std::vector<SettingEntry> All() const override;

    /// One transaction: every row is written, or (when it throws) none is.
    void Commit(const std::vector<SettingEntry>& writes) override;

    /// What an SQLite result code means for the player, in plain words.
    static std::string PlainReason(int rc);

private:
    struct Connection;

    SqliteSettingsStore(std::string path, std::unique_ptr<Connection> connection);
    static std::unique_ptr<Connection> Connect(const std::string& path, Sync sync);
    static void PrepareStatements(Connection& c, const std::string& path);

    /// Steps the select statement to the row of `key`; the caller resets it (StatementUse).
    bool FindRow(std::string_view key) const;
    std::optional<SettingValue> Read(std::string_view key) const;
    /// Every stored key, values of no kind included.
    std::vector<std::string> Keys() const;
    void Upsert(std::string_view key, const SettingValue& value);
    void Exec(const char* sql, const char* action);
    [[noreturn]] void Fail(const char* action) const;

    std::string _path;
    std::unique_ptr<Connection> _db;
};

} // namespace eng
