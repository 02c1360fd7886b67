// Behaviour every settings backend shares: kinds, replacement, ordering and keys that look like
// SQL. Each test runs against the memory store, the SQLite store and the browser store.
#include "engine/settings/BrowserSettingsStore.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "tests/engine/settings/MapStorage.h"
#include "tests/engine/settings/TempDir.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <stdexcept>

namespace eng {
namespace {

using namespace std::string_literals;

// Each Make gives a new, empty store, so a second call in the middle of a test would lose what was
// written. Persists returns false to keep Reopen from making that call.
struct MemoryBackend {
    std::unique_ptr<SettingsStore> Make() { return std::make_unique<MemorySettingsStore>(); }
    // Memory keeps nothing across instances; "reopening" hands back the same store.
    bool Persists() const { return false; }
};

struct SqliteBackend {
    testutil::TempDir dir;
    std::unique_ptr<SettingsStore> Make() { return SqliteSettingsStore::Open(dir.File("settings.db")); }
    bool Persists() const { return true; }
};

struct BrowserBackend {
    // One storage for every instance, as localStorage outlives a reload of the page.
    std::shared_ptr<testutil::MapStorageData> data = std::make_shared<testutil::MapStorageData>();
    // Each store gets its own MapStorage around the same shared map, so destroying a store leaves
    // the entries for the next one.
    std::unique_ptr<SettingsStore> Make() {
        return std::make_unique<BrowserSettingsStore>(std::make_unique<testutil::MapStorage>(data));
    }
    bool Persists() const { return true; }
};

// The typed tests below run once per backend, with a new fixture each time. Members are destroyed
// in reverse order, so the store goes before the backend that holds its directory or map; keep
// backend declared first.
template <typename Backend> class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store = backend.Make(); }
    // Rebuilds the store from what the backend kept, so every read below also checks what was
    // written to disk, not only what a cache holds.
    void Reopen() {
        if (!backend.Persists()) return;
        // The old store is destroyed before the new one is made. A plain assignment would run Make
        // first, with two instances open on the same file or map for a moment.
        store.reset();
        store = backend.Make();
    }

    Backend backend;
    std::unique_ptr<SettingsStore> store;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend, BrowserBackend>;
class BackendNames {
public:
    // GoogleTest puts this name in the suite's name in place of the type's index. Every type other
    // than the first two is called "Browser", so a new backend needs its own branch here.
    template <typename T> static std::string GetName(int) {
        if (std::is_same_v<T, MemoryBackend>) return "Memory";
        return std::is_same_v<T, SqliteBackend> ? "Sqlite" : "Browser";
    }
};
TYPED_TEST_SUITE(SettingsStoreTest, Backends, BackendNames);

// The index check comes first because std::get<float>(b) throws when b holds another kind. Plain
// == calls 0.0 and -0.0 equal, hence the signbit comparison. A NaN matches nothing, not even
// itself.
bool SameValue(const SettingValue& a, const SettingValue& b) {
    if (a.index() != b.index()) return false;
    // Bitwise for floats, so -0.0 and 0.0 are told apart.
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::signbit(*fa) == std::signbit(fb) && (*fa == fb || (std::isinf(*fa) && std::isinf(fb)));
    }
    return a == b;
}

// The kind numbers are the indexes of SettingValue's alternatives: 0 for int, 1 for float, 2 for
// text. Callers compare them with index(), so reordering the variant would break this mapping. An
// empty result means the store has no value of that kind under the key.
std::optional<SettingValue> ReadAs(const SettingsStore& store, const std::string& key, size_t kind) {
    switch (kind) {
    case 0:
        if (auto v = store.GetInt(key)) return SettingValue(*v);
        return std::nullopt;
    case 1:
        if (auto v = store.GetFloat(key)) return SettingValue(*v);
        return std::nullopt;
    default:
        if (auto v = store.GetText(key)) return SettingValue(*v);
        return std::nullopt;
    }
}

// Picks the setter from the alternative the variant holds. A kind added to SettingValue would end
// in the last branch, where std::get<std::string> throws.
void Write(SettingsStore& store, const std::string& key, const SettingValue& value) {
    if (auto i = std::get_if<std::int32_t>(&value))
        store.SetInt(key, *i);
    else if (auto f = std::get_if<float>(&value))
        store.SetFloat(key, *f);
    else
        store.SetText(key, std::get<std::string>(value));
}

TYPED_TEST(SettingsStoreTest, ACommitStoresEveryEntryOfEachKindAndANanStoresNone) {
    this->store->SetInt("kept", 1);
    this->store->Commit({{"a", 7}, {"b", 2.5f}, {"c", "text"s}, {"kept", 2}});
    this->Reopen();
    EXPECT_EQ(this->store->GetInt("a"), 7);
    EXPECT_EQ(this->store->GetFloat("b"), 2.5f);
    EXPECT_EQ(this->store->GetText("c"), "text");
    EXPECT_EQ(this->store->GetInt("kept"), 2);
    // The valid entry "d" stands before the NaN, so a store that wrote entries one by one until it
    // met the NaN would leave "d" behind.
    EXPECT_THROW(this->store->Commit({{"d", 1}, {"e", std::nanf("")}}), std::invalid_argument);
    this->Reopen();
    EXPECT_FALSE(this->store->Has("d")) << "nothing of a refused step is stored";
    this->store->Commit({});
    // The four are a, b, c and kept: the second write of "kept" replaced its entry, and the empty
    // commit changed nothing.
    EXPECT_EQ(this->store->All().size(), 4u);
}

TYPED_TEST(SettingsStoreTest, AbsentKeyHasNoValueOfAnyKind) {
    EXPECT_FALSE(this->store->Has("Money"));
    EXPECT_FALSE(this->store->GetInt("Money"));
    EXPECT_FALSE(this->store->GetFloat("Money"));
    EXPECT_FALSE(this->store->GetText("Money"));
    EXPECT_TRUE(this->store->All().empty());
}

TYPED_TEST(SettingsStoreTest, EachKindReadsBackExactlyAndOnlyAsItsKind) {
    const std::vector<SettingValue> values = {
        std::int32_t{0},
        std::int32_t{-1},
        std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max(),
        0.5f,
        -0.0f,
        FLT_MAX,
        -FLT_MAX,
        std::numeric_limits<float>::denorm_min(),
        0.1f, // not exact in binary: must come back as the same float, not a rounded double
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        ""s,
        "plain"s,
        "h\xc3\xa9llo \xe5\x89\xaa\xe8\x8d\x89"s, // UTF-8
        "nul\0inside"s,
        std::string(100000, 'x'),
    };
    // All values are written before the first is read, so a write that disturbed another key would
    // show too.
    for (size_t i = 0; i < values.size(); ++i)
        Write(*this->store, "key" + std::to_string(i), values[i]);
    this->Reopen();
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE("value #" + std::to_string(i));
        const std::string key = "key" + std::to_string(i);
        EXPECT_TRUE(this->store->Has(key));
        // Every value is read as all three kinds. For example, int 0 at key0 must come back from
        // GetInt, while GetFloat and GetText give nothing: no conversion between kinds, and no
        // zero or empty text in place of a missing value.
        for (size_t kind = 0; kind < 3; ++kind) {
            auto got = ReadAs(*this->store, key, kind);
            if (kind == values[i].index()) {
                ASSERT_TRUE(got);
                EXPECT_TRUE(SameValue(*got, values[i]));
            } else {
                EXPECT_FALSE(got) << "read as kind " << kind;
            }
        }
    }
    EXPECT_EQ(this->store->All().size(), values.size());
}

TYPED_TEST(SettingsStoreTest, WritingAnotherKindReplacesTheValue) {
    // Each step writes one kind; afterwards only that kind is readable, and the key stays one entry.
    const std::vector<SettingValue> steps = {
        std::int32_t{7}, std::int32_t{8}, 2.5f, "text"s, std::int32_t{-3}, ""s, 1.0f};
    // One key goes through all the steps, so each write meets the value left by the step before. 7
    // to 8 replaces within a kind; 8 to 2.5f changes the kind, and GetInt must then find nothing.
    for (const SettingValue& step : steps) {
        SCOPED_TRACE("after writing kind " + std::to_string(step.index()));
        Write(*this->store, "buyTimes", step);
        this->Reopen();
        for (size_t kind = 0; kind < 3; ++kind) {
            auto got = ReadAs(*this->store, "buyTimes", kind);
            EXPECT_EQ(got.has_value(), kind == step.index());
            if (got) {
                EXPECT_TRUE(SameValue(*got, step));
            }
        }
        const auto all = this->store->All();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].key, "buyTimes");
        EXPECT_TRUE(SameValue(all[0].value, step));
    }
}

TYPED_TEST(SettingsStoreTest, AllListsEveryEntryInBytewiseKeyOrder) {
    // Upper case before lower, a prefix before its extensions, multi-byte UTF-8 last.
    this->store->SetInt("zhijia", 2);
    // Bytes must compare as unsigned: 0xC3 is then above 'z' (0x7A) and the key sorts last.
    // Compared as signed char it would be negative and come first.
    this->store->SetText("\xc3\xa9t\xc3\xa9", "summer");
    this->store->SetInt("Money", 10);
    this->store->SetFloat("a", 1.5f);
    this->store->SetInt("ab", 3);
    this->store->SetInt("daopian", 1);
    this->Reopen();
    const auto all = this->store->All();
    ASSERT_EQ(all.size(), 6u);
    std::vector<std::string> keys;
    for (const auto& e : all)
        keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Money", "a", "ab", "daopian", "zhijia", "\xc3\xa9t\xc3\xa9"}));
    EXPECT_TRUE(SameValue(all[0].value, std::int32_t{10}));
    EXPECT_TRUE(SameValue(all[1].value, 1.5f));
    EXPECT_TRUE(SameValue(all[5].value, "summer"s));
}

TYPED_TEST(SettingsStoreTest, KeysAndValuesThatLookLikeSqlStayPlainData) {
    const std::vector<std::string> keys = {
        "it's",
        "'",
        "\"",
        "'; DROP TABLE settings; --",
        "\"); DELETE FROM settings; --",
        "x' OR '1'='1",
        "%",
        "_",
        "?1",
        ":key",
        "a\0b"s, // must not collide with "a"
        "a",
        "",
        "   ",
    };
    // Each key stores its own index, so a mix-up shows as a wrong number. If keys were cut at the
    // nul byte, "a\0b" (10) and "a" (11) would share one entry, and reading key 10 would give 11.
    for (size_t i = 0; i < keys.size(); ++i)
        this->store->SetInt(keys[i], static_cast<std::int32_t>(i));
    this->store->SetText("sql", "'); DROP TABLE settings; SELECT ('");
    this->Reopen();
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        EXPECT_EQ(this->store->GetInt(keys[i]), static_cast<std::int32_t>(i));
    }
    EXPECT_EQ(this->store->GetText("sql"), "'); DROP TABLE settings; SELECT ('");
    // "it" and "x" are what would remain of "it's" and "x' OR '1'='1" if a key ended at its quote.
    EXPECT_FALSE(this->store->Has("it"));
    EXPECT_FALSE(this->store->Has("x"));
    EXPECT_EQ(this->store->All().size(), keys.size() + 1);
}

TYPED_TEST(SettingsStoreTest, NanIsRefusedAndTheOldValueKept) {
    this->store->SetFloat("speed", 2.0f);
    EXPECT_THROW(this->store->SetFloat("speed", std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
    // The first refusal has an old value to keep, this one has none: the key must stay absent
    // rather than appear with some default.
    EXPECT_THROW(this->store->SetFloat("fresh", std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
    this->Reopen();
    EXPECT_EQ(this->store->GetFloat("speed"), 2.0f);
    EXPECT_FALSE(this->store->Has("fresh"));
}

TYPED_TEST(SettingsStoreTest, ClearRemovesEveryEntryAndTheStoreGoesOnWorking) {
    this->store->SetInt("Money", 120);
    this->store->SetText("grid", "[1,2]");
    this->store->SetFloat("volume", 0.5f);
    this->store->Clear();
    // Reopening right after Clear shows that the entries are gone from the backend's storage too,
    // before "Money" is written again.
    this->Reopen();
    EXPECT_TRUE(this->store->All().empty());
    EXPECT_FALSE(this->store->Has("Money"));
    this->store->SetInt("Money", 3);
    this->Reopen();
    EXPECT_EQ(this->store->GetInt("Money"), 3);
}

} // namespace
} // namespace eng
