#include "engine/settings/SqliteSettingsStore.h"

#include "engine/core/Log.h"
#include "engine/settings/MemorySettingsStore.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace eng {

namespace fs = std::filesystem;

namespace {

// The file itself is unusable (not a database, corrupt, or some other program's layout): the
// caller moves it aside and starts over. Every other failure is a SettingsError.
class BadFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool IsBadFileCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

} // namespace

std::string SqliteSettingsStore::PlainReason(int rc) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "the save file cannot be written (it or its folder is read-only)";
    case SQLITE_CANTOPEN:
        return "the save file cannot be opened (its path is a folder, or the folder cannot be written)";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "the save file is busy in another program";
    case SQLITE_IOERR:
        return "the disk reported an error while saving";
    default:
        return "the save file cannot be used (" + std::string(sqlite3_errstr(rc)) + ")";
    }
}

namespace {

[[noreturn]] void Throw(sqlite3* db, int rc, const std::string& path, const char* action) {
    std::string message = "settings store " + path + ": " + action + " failed: " + Describe(db, rc);
    if (IsBadFileCode(rc)) throw BadFile(message);
    throw SettingsError(message, SqliteSettingsStore::PlainReason(rc));
}

// Keys and values are only ever bound as parameters; none of them becomes SQL text.
// SQLITE_STATIC is safe because every statement is reset and its bindings cleared before the
// calling method returns, while the caller's string is still alive.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty string_view may carry a null pointer, which SQLite would bind as NULL.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Puts a statement back to its initial state on every path out of the method that used it, so no
// read transaction stays open (an open one would stall WAL checkpoints and keep the WAL growing).
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

bool IntegerFits(sqlite3_int64 v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

bool FloatFits(double v) {
    return !std::isfinite(v) || std::fabs(v) <= FLT_MAX;
}

// Turns one stored value into a setting; values of other storage classes or out of the 32-bit
// ranges (only a hand-edited file has them) read as absent instead of being truncated.
std::optional<SettingValue> ColumnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        if (!IntegerFits(v)) return std::nullopt;
        return SettingValue(static_cast<std::int32_t>(v));
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, column);
        if (!FloatFits(v)) return std::nullopt;
        return SettingValue(static_cast<float>(v));
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        return SettingValue(text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string());
    }
    default:
        return std::nullopt;
    }
}

// The stored value that ColumnValue reads as absent: a whole number or a float too large for
// the kinds (the only ones the table's check lets in besides the kinds).
std::optional<UnfitValue> ColumnUnfit(sqlite3_stmt* stmt, int column) {
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        if (IntegerFits(v)) return std::nullopt;
        return UnfitValue{std::to_string(v), v > 0 ? 1 : -1};
    }
    if (type == SQLITE_FLOAT && !FloatFits(sqlite3_column_double(stmt, column))) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return UnfitValue{text != nullptr ? text : "", 0};
    }
    return std::nullopt;
}

std::string AsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string candidate = base;
    // Never overwrite an earlier bad file: two in the same second get a counter.
    for (int n = 1; fs::exists(candidate) || fs::exists(candidate + "-wal") ||
                    fs::exists(candidate + "-shm") || fs::exists(candidate + "-journal");
         ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Renames the bad file and its WAL companions; returns the new name of the main file.
std::string MoveAside(const std::string& path) {
    const std::string aside = AsideName(path);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string from = path + suffix;
        std::error_code ec;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside + suffix, ec);
        if (ec)
            throw SettingsError("settings store " + path + ": cannot move the unusable file " + from +
                                    " aside: " + ec.message(),
                                "the damaged save file cannot be moved aside (" + ec.message() + ")");
    }
    return aside;
}

} // namespace

struct SqliteSettingsStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* all = nullptr;
    sqlite3_stmt* remove = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsert);
        sqlite3_finalize(all);
        sqlite3_finalize(remove);
        sqlite3_close_v2(db);
    }
};

namespace {

// Runs a statement that needs no parameters and returns its first column of its first row (empty
// when it yields none).
std::string RunPragma(sqlite3* db, const std::string& path, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) Throw(db, rc, path, sql);
    std::string first;
    bool haveRow = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!haveRow) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            first = text != nullptr ? text : "";
            haveRow = true;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) Throw(db, rc, path, sql);
    return first;
}

sqlite3_stmt* Prepare(sqlite3* db, const std::string& path, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    // Persistent: these statements live as long as the store and are reused for every call.
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc == SQLITE_OK) return stmt;
    if (IsBadFileCode(rc)) Throw(db, rc, path, "preparing statements");
    // The file is a sound database, but its settings table is not ours.
    throw BadFile("settings store " + path + ": the file has another layout: " + Describe(db, rc));
}

} // namespace

namespace {

// Whether the file's settings table is the game's: a key that is the primary key (one row per
// key) and a value column without a declared type (so each value keeps its kind). Another layout
// would keep several rows of one key, or turn values into other kinds, and lose writes silently.
bool IsOurLayout(sqlite3* db, const std::string& path) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('settings') ORDER BY cid",
                                -1, &stmt, nullptr);
    if (rc != SQLITE_OK) Throw(db, rc, path, "reading the layout");
    std::vector<std::string> columns;
    bool keyIsPrimary = false, valueUntyped = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        columns.emplace_back(name != nullptr ? name : "");
        if (columns.back() == "key") keyIsPrimary = sqlite3_column_int(stmt, 2) == 1;
        if (columns.back() == "value") valueUntyped = type == nullptr || type[0] == '\0';
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) Throw(db, rc, path, "reading the layout");
    return columns == std::vector<std::string>{"key", "value"} && keyIsPrimary && valueUntyped;
}

} // namespace

void SqliteSettingsStore::PrepareStatements(Connection& c, const std::string& path) {
    c.select = Prepare(c.db, path, "SELECT value FROM settings WHERE key = ?1");
    c.upsert = Prepare(c.db, path, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
    c.all = Prepare(c.db, path, "SELECT key, value FROM settings ORDER BY key");
    c.remove = Prepare(c.db, path, "DELETE FROM settings WHERE key = ?1");
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path, Sync sync) {
    if (path.empty()) throw std::invalid_argument("path: empty settings store path");

    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec)
            throw SettingsError("settings store " + path + ": cannot create directory " + parent.string() +
                                    ": " + ec.message(),
                                "the save folder " + parent.string() + " cannot be made (" + ec.message() +
                                    ")");
    }
    {
        std::error_code ec;
        if (fs::is_directory(path, ec))
            throw SettingsError("settings store " + path + ": the path is a directory",
                                "the save path " + path + " is a folder, not a file");
    }

    std::unique_ptr<Connection> connection;
    try {
        connection = Connect(path, sync);
    } catch (const BadFile& bad) {
        const std::string aside = MoveAside(path);
        Log::Error("settings store " + path + " is unusable and was moved to " + aside +
                   "; starting an empty store. Reason: " + bad.what());
        try {
            connection = Connect(path, sync);
        } catch (const BadFile& again) {
            throw SettingsError(again.what(), "the save file cannot be used");
        }
    }
    return std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore(path, std::move(connection)));
}

std::unique_ptr<SqliteSettingsStore::Connection> SqliteSettingsStore::Connect(const std::string& path,
                                                                              Sync sync) {
    auto c = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(path.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) Throw(c->db, rc, path, "opening");
    sqlite3_extended_result_codes(c->db, 1);
    // A second copy of the game (or a backup tool) may hold the lock for a moment.
    sqlite3_busy_timeout(c->db, 2000);
    // The file lives in the user's data directory and could have been replaced by anyone: do not
    // let a schema we did not write run triggers, views or functions.
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    // Until the file is known to be sound, closing must not checkpoint a WAL into it: a bad file
    // is moved aside exactly as it was found.
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Checked before anything is written (switching to WAL rewrites the header). The first read of
    // the header is here too, so a file that is not a database fails here.
    std::string check = RunPragma(c->db, path, "PRAGMA quick_check");
    if (check != "ok") {
        for (char& ch : check)
            if (ch == '\n') ch = ' ';
        throw BadFile("settings store " + path + ": quick_check reports: " + check);
    }

    // Also before anything is written: a sound database that is not a settings store (another
    // program's file at our path) is moved aside as well, not altered.
    const bool haveTable =
        RunPragma(c->db, path,
                  "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'") != "0";
    if (!haveTable && RunPragma(c->db, path, "SELECT count(*) FROM sqlite_schema") != "0")
        throw BadFile("settings store " + path + ": the file is a database of another program");
    if (haveTable && !IsOurLayout(c->db, path))
        throw BadFile("settings store " + path + ": its settings table has another layout");
    if (haveTable) PrepareStatements(*c, path);

    const std::string mode = RunPragma(c->db, path, "PRAGMA journal_mode=WAL");
    if (mode != "wal")
        Log::Info("settings store " + path + ": WAL is not available here, using journal mode " + mode);

    // In WAL mode a commit appends to the -wal file before returning; with NORMAL that append is
    // not fsynced, but it is in the OS's file cache, so a process that is killed (crash, SIGKILL,
    // the OS reclaiming the app) loses nothing it was told was written. Only a power cut or kernel
    // crash can roll back the last commits, and even then the file stays consistent. FULL adds an
    // fsync to every commit: on phone flash that is milliseconds on the frame thread for every
    // coin earned, so it is left to callers that ask for it. Figures: bench_settings.
    RunPragma(c->db, path, sync == Sync::Power ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");

    if (!haveTable) {
        // One row per key; the value column has no declared type, so SQLite keeps each value in the
        // storage class it was bound with (integer, real or text), and that class is its kind.
        RunPragma(c->db, path,
                  "CREATE TABLE settings ("
                  " key TEXT PRIMARY KEY NOT NULL,"
                  " value NOT NULL CHECK (typeof(value) IN ('integer', 'real', 'text'))"
                  ") WITHOUT ROWID");
        PrepareStatements(*c, path);
    }
    // Sound: from now on closing folds the WAL back into the main file, as usual.
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return c;
}

SqliteSettingsStore::SqliteSettingsStore(std::string path, std::unique_ptr<Connection> connection)
    : _path(std::move(path)), _db(std::move(connection)) {}

SqliteSettingsStore::~SqliteSettingsStore() = default;

void SqliteSettingsStore::Fail(const char* action) const {
    const int rc = sqlite3_extended_errcode(_db->db);
    throw SettingsError("settings store " + _path + ": " + action + " failed: " + Describe(_db->db, rc),
                        PlainReason(rc));
}

bool SqliteSettingsStore::FindRow(std::string_view key) const {
    if (BindText(_db->select, 1, key) != SQLITE_OK) Fail("binding a key");
    const int rc = sqlite3_step(_db->select);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) Fail("reading a setting");
    return true;
}

std::optional<SettingValue> SqliteSettingsStore::Read(std::string_view key) const {
    StatementUse use{_db->select};
    if (!FindRow(key)) return std::nullopt;
    return ColumnValue(_db->select, 0);
}

std::optional<UnfitValue> SqliteSettingsStore::GetUnfit(std::string_view key) const {
    StatementUse use{_db->select};
    if (!FindRow(key)) return std::nullopt;
    return ColumnUnfit(_db->select, 0);
}

bool SqliteSettingsStore::Has(std::string_view key) const {
    StatementUse use{_db->select};
    return FindRow(key);
}

std::optional<std::int32_t> SqliteSettingsStore::GetInt(std::string_view key) const {
    auto v = Read(key);
    if (v && std::holds_alternative<std::int32_t>(*v)) return std::get<std::int32_t>(*v);
    return std::nullopt;
}

std::optional<float> SqliteSettingsStore::GetFloat(std::string_view key) const {
    auto v = Read(key);
    if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
    return std::nullopt;
}

std::optional<std::string> SqliteSettingsStore::GetText(std::string_view key) const {
    auto v = Read(key);
    if (v && std::holds_alternative<std::string>(*v)) return std::move(std::get<std::string>(*v));
    return std::nullopt;
}

// Outside a transaction each write is one autocommitted statement: when sqlite3_step returns
// SQLITE_DONE the transaction is committed to the WAL, so the write is durable before the method
// returns. Inside Commit's transaction it becomes durable with the COMMIT.
void SqliteSettingsStore::Upsert(std::string_view key, const SettingValue& value) {
    StatementUse use{_db->upsert};
    int rc = BindText(_db->upsert, 1, key);
    if (rc == SQLITE_OK) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            rc = sqlite3_bind_int(_db->upsert, 2, *i);
        else if (const auto* f = std::get_if<float>(&value))
            rc = sqlite3_bind_double(_db->upsert, 2, static_cast<double>(*f));
        else
            rc = BindText(_db->upsert, 2, std::get<std::string>(value));
    }
    if (rc != SQLITE_OK) Fail("binding a setting");
    if (sqlite3_step(_db->upsert) != SQLITE_DONE) Fail("writing a setting");
}

void SqliteSettingsStore::SetInt(std::string_view key, std::int32_t value) {
    Upsert(key, value);
}

void SqliteSettingsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) throw std::invalid_argument("value: NaN cannot be stored");
    Upsert(key, value);
}

void SqliteSettingsStore::SetText(std::string_view key, std::string_view value) {
    Upsert(key, std::string(value));
}

void SqliteSettingsStore::Exec(const char* sql, const char* action) {
    if (sqlite3_exec(_db->db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(action);
}

void SqliteSettingsStore::Commit(const std::vector<SettingEntry>& writes) {
    RequireStorable(writes);
    // IMMEDIATE takes the write lock up front, so a busy file fails here, before any row changes.
    Exec("BEGIN IMMEDIATE", "starting a step");
    try {
        for (const SettingEntry& e : writes)
            Upsert(e.key, e.value);
        Exec("COMMIT", "committing a step");
    } catch (...) {
        // A failed COMMIT may already have rolled back by itself; ROLLBACK then only reports that.
        sqlite3_exec(_db->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// One transaction, rows deleted in place: a kill part-way leaves the store as it was, and a kept
// row stays exactly as it is stored (a value that fits no kind included), where clearing and
// writing the kept entries back would lose both.
void SqliteSettingsStore::ClearExcept(const std::function<bool(std::string_view key)>& keep) {
    Exec("BEGIN IMMEDIATE", "starting a step");
    try {
        for (const std::string& key : Keys()) {
            if (keep(key)) continue;
            StatementUse use{_db->remove};
            if (BindText(_db->remove, 1, key) != SQLITE_OK) Fail("binding a setting");
            if (sqlite3_step(_db->remove) != SQLITE_DONE) Fail("clearing the settings");
        }
        Exec("COMMIT", "committing a step");
    } catch (...) {
        sqlite3_exec(_db->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<std::string> SqliteSettingsStore::Keys() const {
    StatementUse use{_db->all};
    std::vector<std::string> keys;
    int rc;
    while ((rc = sqlite3_step(_db->all)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(_db->all, 0));
        const int size = sqlite3_column_bytes(_db->all, 0);
        keys.emplace_back(key != nullptr ? std::string(key, static_cast<size_t>(size)) : std::string());
    }
    if (rc != SQLITE_DONE) Fail("listing the settings");
    return keys;
}

void SqliteSettingsStore::Clear() {
    if (sqlite3_exec(_db->db, "DELETE FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("clearing the settings");
}

std::vector<SettingEntry> SqliteSettingsStore::All() const {
    StatementUse use{_db->all};
    std::vector<SettingEntry> out;
    int rc;
    while ((rc = sqlite3_step(_db->all)) == SQLITE_ROW) {
        auto value = ColumnValue(_db->all, 1);
        if (!value) continue;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(_db->all, 0));
        const int size = sqlite3_column_bytes(_db->all, 0);
        out.push_back({key != nullptr ? std::string(key, static_cast<size_t>(size)) : std::string(),
                       std::move(*value)});
    }
    if (rc != SQLITE_DONE) Fail("listing the settings");
    return out;
}

namespace {

// An SQLite URI for reading `path` as a file nobody changes meanwhile.
std::string ImmutableUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : fs::absolute(path).string()) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri + "?immutable=1";
}

struct ReadOnlyDb {
    sqlite3* db = nullptr;
    ~ReadOnlyDb() { sqlite3_close_v2(db); }
};

// Opens `path` for reading only and copies its rows into `copy`; throws SettingsError (or BadFile)
// when it cannot be read.
void CopyRows(const std::string& path, bool immutable, MemorySettingsStore& copy) {
    ReadOnlyDb r;
    const std::string name = immutable ? ImmutableUri(path) : path;
    int rc = sqlite3_open_v2(name.c_str(), &r.db, SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0),
                             nullptr);
    if (rc != SQLITE_OK) Throw(r.db, rc, path, "opening to read");
    sqlite3_extended_result_codes(r.db, 1);
    sqlite3_db_config(r.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(r.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(r.db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(r.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(r.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (RunPragma(r.db, path,
                  "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'") == "0")
        return;
    if (!IsOurLayout(r.db, path))
        throw BadFile("settings store " + path + ": its settings table has another layout");
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(r.db, "SELECT key, value FROM settings", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) Throw(r.db, rc, path, "reading");
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const std::string k(key != nullptr ? key : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        if (auto value = ColumnValue(stmt, 1))
            copy.Commit({{k, std::move(*value)}});
        else if (auto unfit = ColumnUnfit(stmt, 1))
            copy.PutUnfit(k, std::move(*unfit));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) Throw(r.db, rc, path, "reading");
}

} // namespace

std::unique_ptr<MemorySettingsStore> SqliteSettingsStore::ReadCopy(const std::string& path) {
    auto copy = std::make_unique<MemorySettingsStore>();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return copy;
    try {
        // Without a -wal file no copy is writing and the main file is the whole store: it is read
        // as a file nobody changes, which needs no -shm file (so nothing is made beside it, and a
        // folder that cannot be written is no obstacle).
        CopyRows(path, !fs::exists(path + "-wal", ec), *copy);
    } catch (const std::exception& e) {
        Log::Error("settings store " + path + " cannot be read (" + e.what() +
                   "); play starts from an empty store");
        copy->Clear();
    }
    return copy;
}

} // namespace eng
