// The browser store's own layout in the page's storage: what a person (or a test) finds in
// localStorage, what it does with entries it did not write, and a storage that refuses writes.
// The behaviour it shares with every backend is in SettingsStoreTest.
#include "engine/settings/BrowserSettingsStore.h"

#include "engine/settings/BrowserSettingsCodec.h"
#include "tests/engine/settings/MapStorage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace eng {
namespace {

using namespace std::string_literals;

class BrowserSettingsStoreTest : public ::testing::Test {
protected:
    BrowserSettingsStore Make() { return BrowserSettingsStore(std::make_unique<testutil::MapStorage>(data)); }
    std::shared_ptr<testutil::MapStorageData> data = std::make_shared<testutil::MapStorageData>();
};

TEST_F(BrowserSettingsStoreTest, WritesReadablePrefixedEntriesAtOnce) {
    BrowserSettingsStore store = Make();
    store.SetInt("Money", 5);
    store.SetFloat("speed", 1.5f);
    store.SetText("name", "M\xc3\xa4her \"1\"");
    // Each write is in the storage as soon as the call returns: no flush, no second instance needed.
    EXPECT_EQ(data->items, (std::map<std::string, std::string>{
                               {"mowforge:Money", R"({"i":5})"},
                               {"mowforge:name", R"({"t":"M\u00e4her \"1\""})"},
                               {"mowforge:speed", R"({"f":1.5})"},
                           }));
}

TEST_F(BrowserSettingsStoreTest, ReadsEntriesPutThereByHand) {
    // A test seeds progress in localStorage before the page loads; the game must see it.
    data->items = {{"mowforge:Money", R"({"i":100000})"},       {"mowforge:daopian", R"({"i":3})"},
                   {"mowforge:ratio", R"({"f":0.1})"},          {"mowforge:big", R"({"f":1e300})"},
                   {"mowforge:Diamond", R"({"i":4294967296})"}, {"mowforge:neg", R"({"i":-2147483648})"},
                   {"other-game:Money", R"({"i":7})"},          {"Money", R"({"i":9})"}};
    BrowserSettingsStore store = Make();
    EXPECT_EQ(store.GetInt("Money"), 100000);
    EXPECT_EQ(store.GetInt("daopian"), 3);
    EXPECT_EQ(store.GetFloat("ratio"), 0.1f);
    EXPECT_EQ(store.GetInt("neg"), std::numeric_limits<std::int32_t>::min());
    // Out of range for the kind: of no kind rather than wrapped or clamped, and shown as it is.
    EXPECT_FALSE(store.GetFloat("big"));
    EXPECT_FALSE(store.GetInt("Diamond"));
    EXPECT_TRUE(store.Has("Diamond"));
    EXPECT_EQ(store.GetUnfit("big"), (UnfitValue{R"({"f":1e300})", 0}));
    EXPECT_EQ(store.GetUnfit("Diamond"), (UnfitValue{R"({"i":4294967296})", 1}));
    EXPECT_FALSE(store.GetUnfit("Money"));
    // Other pages' data on the same origin is not ours.
    const auto all = store.All();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "Money");
}

TEST_F(BrowserSettingsStoreTest, DamagedEntriesReadAsNoKindShowAsTheyAreAndAreReplacedByTheNextWrite) {
    const char* damaged[] = {"",
                             "5",
                             "{",
                             "null",
                             "[]",
                             R"({"i":"5"})",
                             R"({"i":1.5})",
                             R"({"i":1e10})",
                             R"({"f":1e39})",
                             "garbage",
                             R"({"f":"nan"})",
                             R"({"f":null})",
                             R"({"t":5})",
                             R"({"x":"4"})",
                             R"({"x":"zz"})",
                             R"({"i":1,"f":2})",
                             R"({"q":1})",
                             R"({})"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        data->items = {{"mowforge:Money", text}};
        BrowserSettingsStore store = Make();
        EXPECT_TRUE(store.Has("Money"));
        EXPECT_FALSE(store.GetInt("Money"));
        EXPECT_FALSE(store.GetText("Money"));
        EXPECT_EQ(store.GetUnfit("Money"), (UnfitValue{text, 0}));
        EXPECT_TRUE(store.All().empty());
        store.SetInt("Money", 12);
        EXPECT_EQ(Make().GetInt("Money"), 12);
        EXPECT_FALSE(Make().GetUnfit("Money"));
    }
    // A whole number beyond 32 bits says which side it is on, so that it can be clamped.
    for (const auto& [text, beyond] :
         {std::pair{R"({"i":3000000000})", 1}, std::pair{R"({"i":-3000000000})", -1},
          std::pair{R"({"i":18446744073709551615})", 1}}) {
        data->items = {{"mowforge:Money", text}};
        EXPECT_EQ(Make().GetUnfit("Money"), (UnfitValue{text, beyond})) << text;
    }
}

TEST_F(BrowserSettingsStoreTest, ACommitTheStorageRefusesHalfwayPutsEveryOldTextBack) {
    BrowserSettingsStore store = Make();
    store.SetText("Money", "a text longer than the new value");
    const auto before = data->items;
    data->quota = data->Used() + 12; // the step's first writes fit, its last does not
    try {
        store.Commit({{"Money", 77}, {"buyTimes", 2}, {"grid", std::string("x")}});
        FAIL() << "a refused step must not pass as stored";
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("refused to store key"), std::string::npos) << e.what();
        EXPECT_FALSE(e.reason().empty());
    }
    EXPECT_EQ(data->items, before) << "the changed text is back and the new key is gone";
    data->quota = 0;
    store.Commit({{"Money", 77}, {"buyTimes", 2}});
    EXPECT_EQ(Make().GetInt("Money"), 77);
    EXPECT_EQ(Make().GetInt("buyTimes"), 2);
}

TEST_F(BrowserSettingsStoreTest, RefusedWriteThrowsAndKeepsTheOldValue) {
    BrowserSettingsStore store = Make();
    store.SetInt("Money", 10);
    data->refuseWrites = true;
    try {
        store.SetInt("Money", 20);
        FAIL() << "a refused write must not pass as stored";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Money"), std::string::npos) << e.what();
    }
    EXPECT_THROW(store.SetText("fresh", "x"), std::runtime_error);
    EXPECT_EQ(Make().GetInt("Money"), 10);
    EXPECT_FALSE(Make().Has("fresh"));
}

TEST(BrowserSettingsCodec, KeysRoundTripThroughOneCanonicalSpelling) {
    struct Case {
        std::string key;
        std::string storageKey;
    };
    const Case cases[] = {
        {"Money", "mowforge:Money"},
        {"", "mowforge:"},
        {"100%", "mowforge:100%25"},
        {"a\0b"s, "mowforge:a%00b"},
        {"line\nbreak", "mowforge:line%0Abreak"},
        {"\xc3\xa9t\xc3\xa9", "mowforge:\xc3\xa9t\xc3\xa9"}, // UTF-8 stays readable
        {"bad\xff\xc3", "mowforge:bad%FF%C3"},               // not UTF-8: escaped byte by byte
        {"\xed\xa0\x80", "mowforge:%ED%A0%80"},              // a surrogate is not UTF-8 either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storageKey);
        EXPECT_EQ(BrowserSettingsCodec::StorageKey(c.key), c.storageKey);
        EXPECT_EQ(BrowserSettingsCodec::KeyOf(c.storageKey), c.key);
    }
    // Not ours, broken escapes, or a second spelling of a key that has one already.
    for (const char* s : {"Money", "mowforge", "mowforge:%", "mowforge:%4", "mowforge:%GG", "mowforge:%61",
                          "mowforge:%c3%a9"}) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(BrowserSettingsCodec::KeyOf(s));
    }
}

TEST(BrowserSettingsCodec, EncodedValuesArePlainAsciiAndComeBackExactly) {
    const std::vector<SettingValue> values = {
        std::int32_t{-7},     0.1f, -0.0f, std::numeric_limits<float>::infinity(), "caf\xc3\xa9"s, "nul\0x"s,
        "\xff\xfe not UTF-8"s};
    for (const SettingValue& v : values) {
        const std::string text = BrowserSettingsCodec::Encode(v);
        SCOPED_TRACE(text);
        for (const char c : text)
            EXPECT_TRUE(c >= 0x20 && c < 0x7F);
        const auto back = BrowserSettingsCodec::Decode(text);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->index(), v.index());
        if (const float* f = std::get_if<float>(&v)) {
            EXPECT_EQ(std::get<float>(*back), *f);
            EXPECT_EQ(std::signbit(std::get<float>(*back)), std::signbit(*f));
        } else {
            EXPECT_EQ(*back, v);
        }
    }
    EXPECT_THROW(BrowserSettingsCodec::Encode(std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
}

} // namespace
} // namespace eng
