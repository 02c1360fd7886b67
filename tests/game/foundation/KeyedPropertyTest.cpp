/*
 * Tests two properties that keep integers under integer keys in a settings store, which they reach
 * only through callbacks. DicIntIntProperty holds a whole map as one JSON text, loaded at first
 * use and written back on changes; IndexProperty asks the store key by key and fills in a default
 * where a key is absent. TextSlot and IndexSlots play the store and count the writes. The
 * callbacks they hand out capture this, so a slot must outlive the properties made from it and
 * stay where it is.
 */
#include "game/foundation/DicIntIntProperty.h"
#include "game/foundation/IndexProperty.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

// One text slot of the settings store.
struct TextSlot {
    // An optional keeps an absent key apart from a key with empty text.
    std::optional<std::string> stored;
    int writes = 0;

    DicIntIntProperty Make() {
        return DicIntIntProperty(
            [this](std::string t) {
                stored = std::move(t);
                ++writes;
            },
            [this] { return stored.value_or(std::string()); }, [this] { return stored.has_value(); });
    }
};

using Map = std::map<std::int32_t, std::int32_t>;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(DicIntIntPropertyTest, AbsentOrEmptyTextGivesEmptyMapAndStoresBraces) {
    for (const std::optional<std::string>& start :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        SCOPED_TRACE(start ? "empty text" : "absent key");
        TextSlot slot;
        slot.stored = start;
        DicIntIntProperty d = slot.Make();
        EXPECT_EQ(slot.writes, 0); // nothing touched before first use
        // This first read triggers the load, so even a read can write to the store: the slot ends
        // up holding the braces of an empty map.
        EXPECT_EQ(d.TotalValue(), 0);
        EXPECT_TRUE(d.value().empty());
        EXPECT_EQ(slot.stored, "{}");
    }
}

TEST(DicIntIntPropertyTest, AddValueAccumulatesAndWritesBack) {
    TextSlot slot;
    DicIntIntProperty d = slot.Make();
    int triggers = 0;
    d.OnValueChangedTrigger.Add([&] { ++triggers; });
    d.AddValue(3, 5);
    d.AddValue(3, 2);
    std::int32_t v = 0;
    ASSERT_TRUE(d.TryGetValue(3, v));
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(d.TryGetValue(4, v));
    // One for each AddValue; the lookups raise none.
    EXPECT_EQ(triggers, 2);
    EXPECT_EQ(d.TotalValue(), 7);
    EXPECT_EQ(slot.stored, R"({"3":7})");
    d.Clear();
    EXPECT_EQ(triggers, 3);
    EXPECT_EQ(slot.stored, "{}");
}

TEST(DicIntIntPropertyTest, TextRoundTrip) {
    struct Case {
        Map map;
        std::string text;
    };
    // Keys are text in JSON and come out in text order, so "12" stands before "3" although the map
    // orders them as numbers.
    const Case cases[] = {
        {{}, "{}"},
        {{{1, 2}}, R"({"1":2})"},
        {{{-5, 2}, {3, 7}, {12, -1}}, R"({"-5":2,"12":-1,"3":7})"},
        {{{kMin, kMax}, {kMax, kMin}, {0, 0}},
         R"({"-2147483648":2147483647,"0":0,"2147483647":-2147483648})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSlot slot;
        DicIntIntProperty writer = slot.Make();
        for (const auto& [k, v] : c.map)
            writer.Set(k, v);
        // An empty map leads to no Set call, so without Clear nothing would be stored.
        if (c.map.empty()) writer.Clear();
        EXPECT_EQ(slot.stored, c.text);
        // A second property over the same slot has to parse the text, so this checks what was
        // stored and not what the writer remembers.
        DicIntIntProperty reader = slot.Make();
        EXPECT_EQ(reader.value(), c.map);
    }
}

TEST(DicIntIntPropertyTest, UnparsableTextThrowsAndIsRetried) {
    // Values must be whole numbers within 32 bits, and keys must be written exactly as the
    // property writes them: "01", "+1" and " 1" would all become the key 1.
    const char* texts[] = {
        "not json",
        "{\"1\":2",
        "[1,2]",
        "7",
        "{\"a\":1}",
        "{\"1\":1.5}",
        "{\"1\":\"2\"}",
        "{\"1\":null}",
        "{\"01\":1}",
        "{\"+1\":1}",
        "{\" 1\":1}",
        "{\"1\":2147483648}",
        "{\"1\":-2147483649}",
        "{\"2147483648\":1}",
        "{\"\":1}",
        "{\"1\":{}}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TextSlot slot;
        slot.stored = text;
        DicIntIntProperty d = slot.Make();
        EXPECT_THROW(d.value(), std::invalid_argument);
        EXPECT_THROW(d.AddValue(1, 1), std::invalid_argument);
        EXPECT_EQ(slot.stored, text); // the bad text is left for inspection, not overwritten
        // A failed load is not remembered, so the same property succeeds once the text has been
        // replaced.
        slot.stored = R"({"1":4})";
        EXPECT_EQ(d.TotalValue(), 4);
    }
}

TEST(DicIntIntPropertyTest, SumsSaturate) {
    TextSlot slot;
    // The two values add up to 4294967294, which must stop at 2147483647 and not wrap around. The
    // lower end is checked the same way further down.
    slot.stored = R"({"1":2147483647,"2":2147483647})";
    DicIntIntProperty d = slot.Make();
    EXPECT_EQ(d.TotalValue(), kMax);
    d.AddValue(1, 1);
    EXPECT_EQ(d.value().at(1), kMax);
    d.Set(1, kMin);
    d.Set(2, kMin);
    EXPECT_EQ(d.TotalValue(), kMin);
    d.AddValue(2, -1);
    EXPECT_EQ(d.value().at(2), kMin);
}

// Values kept one per key, as the settings store would.
struct IndexSlots {
    std::map<int, int> stored;
    int writes = 0;

    // Reading an absent key with at() throws, so the property has to ask whether the key exists
    // first. The default is ten times the key, which lets a test see that the right key was passed
    // on.
    IndexProperty<int, int> Make() {
        return IndexProperty<int, int>([this](int k) { return stored.count(k) > 0; },
                                       [this](int k) { return stored.at(k); },
                                       [this](int k, int v) {
                                           stored[k] = v;
                                           ++writes;
                                       },
                                       [](int k) { return k * 10; });
    }
};

TEST(IndexPropertyTest, GetOfAbsentKeyWritesDefaultAndNotifiesOnce) {
    IndexSlots slots;
    IndexProperty<int, int> p = slots.Make();
    std::vector<std::pair<int, int>> changed;
    std::vector<int> triggered;
    p.OnValueChanged.Add([&](int k, int v) { changed.emplace_back(k, v); });
    p.OnValueChangedTrigger.Add([&](int k) { triggered.push_back(k); });
    EXPECT_EQ(p.Get(3), 30);
    EXPECT_EQ(slots.stored.at(3), 30);
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{3, 30}}));
    EXPECT_EQ(triggered, std::vector<int>{3});
    // The default given in the call replaces the built-in one, which would be 40 here.
    EXPECT_EQ(p.Get(4, 7), 7);
    EXPECT_EQ(p.Get(4, 9), 7); // present now: the stored value wins
    EXPECT_TRUE(p.Exit(4));
    EXPECT_FALSE(p.Exit(5));
}

TEST(IndexPropertyTest, SetAlwaysWritesAndNotifiesOnlyWithBoard) {
    IndexSlots slots;
    IndexProperty<int, int> p = slots.Make();
    int notifications = 0;
    p.OnValueChanged.Add([&](int, int) { ++notifications; });
    p.Set(1, 5, false);
    // The same value again still counts as a write, so Set does not compare with what is stored.
    p.Set(1, 5, false);
    EXPECT_EQ(slots.writes, 2);
    EXPECT_EQ(notifications, 0);
    p.Set(1, 6);
    EXPECT_EQ(notifications, 1);
}

TEST(IndexPropertyTest, StorageThatNeverHoldsTheKeyFailsInsteadOfRecursing) {
    // This store drops each write and never reports the key as present, so a Get that wrote the
    // default and then started over would never end.
    IndexProperty<int, int> p([](int) { return false; }, [](int) { return 0; }, [](int, int) {},
                              [](int) { return 1; });
    EXPECT_THROW(p.Get(1), std::invalid_argument);
    EXPECT_THROW(p.Board(1), std::invalid_argument);
}

} // namespace
} // namespace game
