// The SQLite backend's own promises: durability (across reopening and across a writer killed with
// SIGKILL), recovery from bad files without losing them, and clear errors for unusable paths.
#include "engine/settings/SqliteSettingsStore.h"

#include "engine/core/Log.h"
#include "tests/engine/settings/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <signal.h>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace eng {
namespace {

namespace fs = std::filesystem;
using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

// A second, independent connection to the file, as another process would see it.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
    }
    ~RawDb() { sqlite3_close_v2(_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    /// First column of the first row, as text ("" when there is none); throws on failure.
    std::string Query(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_db));
        std::string out;
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && sqlite3_column_text(stmt, 0) != nullptr)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(_db));
        return out;
    }

private:
    sqlite3* _db = nullptr;
};

std::vector<fs::path> AsideFiles(const fs::path& dir, const std::string& suffix = "") {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("settings.db.corrupt-", 0) == 0 && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            (suffix.empty() ? name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos
                            : true))
            out.push_back(e.path());
    }
    return out;
}

TEST(SqliteSettingsStore, KeepsEveryKindAcrossReopenInBothSyncModes) {
    for (auto sync : {SqliteSettingsStore::Sync::Process, SqliteSettingsStore::Sync::Power}) {
        TempDir dir;
        const std::string path = dir.File("settings.db");
        {
            auto store = SqliteSettingsStore::Open(path, sync);
            store->SetInt("Money", 1250);
            store->SetFloat("volume", 0.75f);
            store->SetText("name", "mower");
            store->SetInt("Money", 1300);
        }
        auto store = SqliteSettingsStore::Open(path, sync);
        EXPECT_EQ(store->GetInt("Money"), 1300);
        EXPECT_EQ(store->GetFloat("volume"), 0.75f);
        EXPECT_EQ(store->GetText("name"), "mower");
        EXPECT_EQ(store->All().size(), 3u);
    }
}

TEST(SqliteSettingsStore, WriteIsCommittedBeforeTheCallReturns) {
    TempDir dir;
    const std::string path = dir.File("settings.db");
    auto store = SqliteSettingsStore::Open(path);
    RawDb other(path);
    store->SetInt("daopian", 3);
    // The other connection only sees committed data; reading also proves no transaction is held open.
    EXPECT_EQ(other.Query("SELECT value FROM settings WHERE key = 'daopian'"), "3");
    EXPECT_EQ(other.Query("PRAGMA journal_mode"), "wal");
    // And the store reads what another writer committed, so it caches nothing.
    other.Query("UPDATE settings SET value = 4 WHERE key = 'daopian'");
    EXPECT_EQ(store->GetInt("daopian"), 4);
}

TEST(SqliteSettingsStore, CreatesMissingParentDirectories) {
    TempDir dir;
    const std::string path = (dir.Path() / "a" / "b" / "mowforge" / "settings.db").string();
    SqliteSettingsStore::Open(path)->SetInt("buyTimes", 1);
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(SqliteSettingsStore::Open(path)->GetInt("buyTimes"), 1);
}

TEST(SqliteSettingsStore, UnusablePathThrowsNamingThePath) {
    TempDir dir;
    WriteBytes(dir.File("plainfile"), "not a directory");
    fs::create_directory(dir.File("adirectory"));
    const std::vector<std::string> paths = {
        dir.File("plainfile") + "/settings.db", // parent is a file
        dir.File("adirectory"),                 // the store path is a directory
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        try {
            SqliteSettingsStore::Open(path);
            ADD_FAILURE() << "opened";
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            // The words a player reads: what is wrong, without SQLite's codes.
            EXPECT_TRUE(e.reason().find("is a folder") != std::string::npos ||
                        e.reason().find("cannot be made") != std::string::npos)
                << e.reason();
        }
        // Nothing was mistaken for a bad file and moved.
        EXPECT_TRUE(AsideFiles(dir.Path()).empty());
    }
    EXPECT_TRUE(fs::is_regular_file(dir.File("plainfile")));
    EXPECT_TRUE(fs::is_directory(dir.File("adirectory")));
    EXPECT_THROW(SqliteSettingsStore::Open(""), std::invalid_argument);
}

TEST(SqliteSettingsStore, ACommitThatFailsOnAFullDiskStoresNoneOfItsRows) {
    TempDir dir;
    const std::string path = dir.File("settings.db");
    SqliteSettingsStore::Open(path)->SetInt("money", 100);
    // In a child whose files may not grow past 64 KiB: a step with a row too big for that.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead of killing
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        int code = 1;
        try {
            auto store = SqliteSettingsStore::Open(path);
            store->Commit({{"money", 77}, {"grid", std::string(256 * 1024, 'x')}, {"buyTimes", 2}});
        } catch (const SettingsError& e) {
            code = e.reason() == "the disk reported an error while saving" || e.reason() == "the disk is full"
                       ? 0
                       : 2;
        } catch (...) {
            code = 3;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the commit passed, 2: another reason, 3: another error";
    auto store = SqliteSettingsStore::Open(path);
    EXPECT_EQ(store->GetInt("money"), 100) << "the step's first row was rolled back";
    EXPECT_FALSE(store->Has("grid"));
    EXPECT_FALSE(store->Has("buyTimes"));
}

// Runs a child that writes `prefix<i>` = i (and "last" = i) in a loop and reports every write
// that returned over a pipe; kills it with SIGKILL once `killAfter` have been acknowledged.
// Returns the acknowledged values.
std::vector<std::int32_t> RunKilledWriter(const std::string& path, const std::string& prefix, int killAfter) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        alarm(60); // never outlives a broken parent
        try {
            auto store = SqliteSettingsStore::Open(path);
            for (std::int32_t i = 0; i < 1'000'000; ++i) {
                store->SetInt(prefix + std::to_string(i), i);
                store->SetInt("last", i);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    close(fds[1]);
    std::vector<std::int32_t> acked;
    bool killed = false;
    std::int32_t value;
    // After the kill the pipe still holds what the child acknowledged before dying; read to EOF.
    while (read(fds[0], &value, sizeof value) == sizeof value) {
        acked.push_back(value);
        if (!killed && static_cast<int>(acked.size()) >= killAfter) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!killed) kill(pid, SIGKILL);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        throw std::runtime_error("writer was not killed by SIGKILL, status " + std::to_string(status));
    return acked;
}

TEST(SqliteSettingsStore, WriterKilledMidStreamLosesNoAcknowledgedWrite) {
    TempDir dir;
    const std::string path = dir.File("settings.db");
    // Several kills on the same file, so recovery of a WAL left by one kill is tested by the next.
    const std::vector<std::pair<std::string, int>> rounds = {{"a", 200}, {"b", 450}, {"c", 300}};
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> acked;
    for (const auto& [prefix, killAfter] : rounds) {
        acked.emplace_back(prefix, RunKilledWriter(path, prefix, killAfter));
        ASSERT_GE(static_cast<int>(acked.back().second.size()), killAfter);
    }

    LogCapture log;
    auto store = SqliteSettingsStore::Open(path);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    for (const auto& [prefix, values] : acked) {
        for (std::int32_t i : values)
            ASSERT_EQ(store->GetInt(prefix + std::to_string(i)), i) << prefix << i;
    }
    // The last round's final acknowledged write was at least reached.
    EXPECT_GE(store->GetInt("last").value_or(-1), acked.back().second.back());
    RawDb raw(path);
    EXPECT_EQ(raw.Query("PRAGMA integrity_check"), "ok");
}

// A file at the store's path that is not a usable store.
struct BadFileCase {
    const char* name;
    // Writes the bad file at `path`.
    void (*make)(const std::string& path);
};

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out)
        c = static_cast<char>(rng() & 0xff);
    return out;
}

// A real store file with enough rows to span many pages, closed cleanly (so no WAL is left).
void MakeRealStore(const std::string& path) {
    auto store = SqliteSettingsStore::Open(path);
    for (int i = 0; i < 300; ++i)
        store->SetText("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

const BadFileCase kBadFiles[] = {
    {"random bytes", [](const std::string& p) { WriteBytes(p, RandomBytes(8192, 1)); }},
    {"short garbage", [](const std::string& p) { WriteBytes(p, "hello"); }},
    {"text file", [](const std::string& p) { WriteBytes(p, std::string(5000, 'x') + "\n"); }},
    {"truncated at a page boundary",
     [](const std::string& p) {
         MakeRealStore(p);
         fs::resize_file(p, fs::file_size(p) / 2 / 4096 * 4096);
     }},
    {"truncated mid-page",
     [](const std::string& p) {
         MakeRealStore(p);
         fs::resize_file(p, fs::file_size(p) - 1000);
     }},
    {"page overwritten with noise",
     [](const std::string& p) {
         MakeRealStore(p);
         std::string bytes = ReadBytes(p);
         const std::string noise = RandomBytes(4096, 2);
         bytes.replace(4096 * 3, 4096, noise);
         WriteBytes(p, bytes);
     }},
    {"another program's database",
     [](const std::string& p) {
         RawDb db(p);
         db.Query("CREATE TABLE settings (name TEXT, data BLOB)");
         db.Query("INSERT INTO settings VALUES ('Money', x'00')");
     }},
    // A settings table whose key is no key keeps a row per write and reads the oldest one.
    {"a settings table of another layout: no key constraint",
     [](const std::string& p) {
         RawDb db(p);
         db.Query("CREATE TABLE settings (key TEXT, value)");
         db.Query("INSERT INTO settings VALUES ('Money', 477), ('Money', 500)");
     }},
    // A typed value column turns the text '5' into the integer 5.
    {"a settings table of another layout: a typed value",
     [](const std::string& p) {
         RawDb db(p);
         db.Query("CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER)");
         db.Query("INSERT INTO settings VALUES ('Money', 477)");
     }},
    {"a settings table of another layout: a third column",
     [](const std::string& p) {
         RawDb db(p);
         db.Query("CREATE TABLE settings (key TEXT PRIMARY KEY, value, at INTEGER)");
     }},
    {"garbage with WAL and SHM companions",
     [](const std::string& p) {
         WriteBytes(p, RandomBytes(4096, 3));
         WriteBytes(p + "-wal", RandomBytes(3000, 4));
         WriteBytes(p + "-shm", RandomBytes(32768, 5));
     }},
};

TEST(SqliteSettingsStore, BadFileIsLoggedMovedAsideAndReplacedByAFreshStore) {
    for (const BadFileCase& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        TempDir dir;
        const std::string path = dir.File("settings.db");
        bad.make(path);
        const std::string original = ReadBytes(path);
        const bool hadWal = fs::exists(path + "-wal");
        const std::string originalWal = hadWal ? ReadBytes(path + "-wal") : "";

        std::unique_ptr<SqliteSettingsStore> store;
        {
            LogCapture log;
            ASSERT_NO_THROW(store = SqliteSettingsStore::Open(path));
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
            EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
        }
        // The bad file is kept, untouched, beside the new one.
        const auto aside = AsideFiles(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0].string()) == original) << "the bad file was altered";
        if (hadWal) {
            ASSERT_TRUE(fs::exists(aside[0].string() + "-wal"));
            EXPECT_TRUE(ReadBytes(aside[0].string() + "-wal") == originalWal) << "the bad WAL was altered";
            EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
        }

        EXPECT_TRUE(store->All().empty());
        store->SetInt("Money", 5);
        store.reset();
        LogCapture log;
        EXPECT_EQ(SqliteSettingsStore::Open(path)->GetInt("Money"), 5);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(RawDb(path).Query("PRAGMA integrity_check"), "ok");
    }
}

TEST(SqliteSettingsStore, SecondBadFileDoesNotOverwriteTheFirst) {
    TempDir dir;
    const std::string path = dir.File("settings.db");
    LogCapture log;
    WriteBytes(path, RandomBytes(4096, 6));
    SqliteSettingsStore::Open(path);
    WriteBytes(path, RandomBytes(4096, 7));
    SqliteSettingsStore::Open(path);
    const auto aside = AsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> contents = {ReadBytes(aside[0].string()), ReadBytes(aside[1].string())};
    EXPECT_TRUE(contents == (std::set<std::string>{RandomBytes(4096, 6), RandomBytes(4096, 7)}));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(SqliteSettingsStore, HandEditedValuesOutsideTheKindsReadAsNoKindAndShowAsTheyAre) {
    TempDir dir;
    const std::string path = dir.File("settings.db");
    SqliteSettingsStore::Open(path)->SetInt("keep", 1);
    {
        RawDb raw(path);
        raw.Query("INSERT INTO settings VALUES ('big', 4294967296)");
        raw.Query("INSERT INTO settings VALUES ('low', -3000000000)");
        raw.Query("INSERT INTO settings VALUES ('huge', 1e300)");
    }
    auto store = SqliteSettingsStore::Open(path);
    EXPECT_FALSE(store->GetInt("big"));
    EXPECT_FALSE(store->GetFloat("huge"));
    EXPECT_TRUE(store->Has("big")) << "there is a value, of no kind";
    EXPECT_EQ(store->GetUnfit("big"), (UnfitValue{"4294967296", 1}));
    EXPECT_EQ(store->GetUnfit("low"), (UnfitValue{"-3000000000", -1}));
    EXPECT_EQ(store->GetUnfit("huge"), (UnfitValue{"1.0e+300", 0}));
    EXPECT_FALSE(store->GetUnfit("keep"));
    EXPECT_FALSE(store->GetUnfit("absent"));
    ASSERT_EQ(store->All().size(), 1u);
    EXPECT_EQ(store->All()[0].key, "keep");
    // A copy in memory holds them as the file does.
    const auto copy = SqliteSettingsStore::ReadCopy(path);
    EXPECT_EQ(copy->GetUnfit("big"), store->GetUnfit("big"));
    EXPECT_EQ(copy->GetInt("keep"), 1);
    // The schema refuses kinds the store cannot hold.
    EXPECT_THROW(RawDb(path).Query("INSERT INTO settings VALUES ('blob', x'00')"), std::runtime_error);
}

TEST(SqliteSettingsStore, ClearExceptDeletesTheOthersAndLeavesKeptRowsAsStored) {
    TempDir dir;
    const std::string path = dir.File("settings.db");
    {
        auto store = SqliteSettingsStore::Open(path);
        store->SetInt("Money", 500);
        store->SetText("workshopGrid", "[]");
        store->SetInt("Sound", 0);
    }
    // A kept value of no kind (hand-edited) and a dropped one: neither may come back wrong.
    RawDb(path).Query("INSERT INTO settings VALUES ('keptOdd', 4294967296)");
    RawDb(path).Query("INSERT INTO settings VALUES ('goneOdd', 1e300)");
    auto store = SqliteSettingsStore::Open(path);
    store->ClearExcept([](std::string_view key) { return key == "Sound" || key == "keptOdd"; });
    EXPECT_EQ(store->GetInt("Sound"), 0);
    EXPECT_EQ(store->GetUnfit("keptOdd"), (UnfitValue{"4294967296", 1}));
    EXPECT_FALSE(store->Has("Money"));
    EXPECT_FALSE(store->Has("workshopGrid"));
    EXPECT_FALSE(store->Has("goneOdd"));
    EXPECT_EQ(RawDb(path).Query("SELECT count(*) FROM settings"), "2");
}

} // namespace
} // namespace eng
