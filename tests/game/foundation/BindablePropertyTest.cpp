/*
 * Exercises a value that lives in outside storage and tells listeners when it changes. The
 * property reaches its storage only through callbacks, which FakeSlot supplies and counts, while
 * Listener records what is broadcast. Until its first write the property reads through to storage;
 * after that it answers from its cache. The later tests cover the arithmetic on top, where
 * integers saturate and Sub refuses to go below zero.
 */
#include "engine/core/Log.h"
#include "game/foundation/FloatProperty.h"
#include "game/foundation/IntProperty.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

// A settings slot that counts how often the property reaches it.
template <typename T> struct FakeSlot {
    // nullopt is an absent key, which is not the same as a stored zero.
    std::optional<T> stored;
    int writes = 0, reads = 0, existsAsked = 0;

    // The callbacks hold a pointer to this slot, so it must stay in place and outlive the
    // property; the tests declare it first for that reason.
    auto Setter() {
        return [this](T v) {
            stored = v;
            ++writes;
        };
    }
    auto Getter() {
        return [this] {
            ++reads;
            // An absent key reads as T{}, so the getter alone cannot tell it from a stored zero.
            // That is what Exists is for.
            return stored.value_or(T{});
        };
    }
    auto Exists() {
        return [this] {
            ++existsAsked;
            return stored.has_value();
        };
    }
};

// Counts notifications and remembers the values delivered.
struct Listener {
    std::vector<std::int32_t> values;
    int triggers = 0;
    // Subscribes to both events, the one with the value and the one without, so a test can check
    // that they fire equally often. The callbacks point at this listener.
    void Attach(IntProperty& p) {
        p.OnValueChanged.Add([this](std::int32_t v) { values.push_back(v); });
        p.OnValueChangedTrigger.Add([this] { ++triggers; });
    }
};

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// isBoard is the second argument of Set, which asks for a broadcast whether or not the value
// changed.
struct SetCase {
    const char* name;
    bool present;
    std::int32_t newValue; // the stored value and the default are both 5
    bool isBoard;
    int writes;
    int notifications;
};

// Set writes and notifies once if the value differs or the key is absent, and isBoard adds one
// more notification. Storing 9 over 5 with isBoard is therefore one write and two notifications,
// while 5 over 5 without it is neither. An absent key takes a single write even when the value
// differs, so the default is not stored first.
TEST(BindablePropertyTest, SetNotificationCounts) {
    const SetCase cases[] = {
        {"present, equal, board", true, 5, true, 0, 1},
        {"present, equal, no board", true, 5, false, 0, 0},
        {"present, differs, board", true, 9, true, 1, 2},
        {"present, differs, no board", true, 9, false, 1, 1},
        {"absent, equal to default, board", false, 5, true, 1, 2},
        {"absent, equal to default, no board", false, 5, false, 1, 1},
        {"absent, differs, board", false, 9, true, 1, 2},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSlot<std::int32_t> slot;
        if (c.present) slot.stored = 5;
        IntProperty p(slot.Setter(), slot.Getter(), slot.Exists(), 5);
        Listener l;
        l.Attach(p);
        // Set returns the property itself, so calls can be chained.
        EXPECT_EQ(&p.Set(c.newValue, c.isBoard), &p);
        EXPECT_EQ(slot.writes, c.writes);
        // With two notifications, both carry the new value.
        EXPECT_EQ(l.values, std::vector<std::int32_t>(c.notifications, c.newValue));
        EXPECT_EQ(l.triggers, c.notifications);
        EXPECT_EQ(slot.stored, c.newValue);
    }
}

TEST(BindablePropertyTest, AbsentKeyWritesDefaultOnceAndThenReadsCache) {
    FakeSlot<std::int32_t> slot;
    IntProperty p(slot.Setter(), slot.Getter(), slot.Exists(), 7);
    EXPECT_EQ(p.value(), 7);
    EXPECT_EQ(slot.stored, 7);
    EXPECT_EQ(slot.writes, 1);
    // Compared with the counts after the first read, so the test does not fix how many storage
    // calls that read takes.
    const int readsAfterFirst = slot.reads, askedAfterFirst = slot.existsAsked;
    EXPECT_EQ(p.value(), 7);
    EXPECT_EQ(slot.reads, readsAfterFirst);
    EXPECT_EQ(slot.existsAsked, askedAfterFirst);
}

TEST(BindablePropertyTest, PresentKeyIsReadFromStorageUntilWritten) {
    FakeSlot<std::int32_t> slot;
    slot.stored = 3;
    IntProperty p(slot.Setter(), slot.Getter(), slot.Exists(), 7);
    EXPECT_EQ(p.value(), 3);
    slot.stored = 4; // changed by someone else: still seen before the first write
    EXPECT_EQ(p.value(), 4);
    // One storage read for each value() call: reading alone does not fill the cache.
    EXPECT_EQ(slot.reads, 2);
    EXPECT_EQ(slot.writes, 0);
    p.Set(10);
    slot.stored = 11; // after a write the cache has the last word
    EXPECT_EQ(p.value(), 10);
}

TEST(BindablePropertyTest, BoardNotifiesWithoutWriting) {
    FakeSlot<std::int32_t> slot;
    slot.stored = 2;
    IntProperty p(slot.Setter(), slot.Getter(), slot.Exists(), 0);
    Listener l;
    l.Attach(p);
    p.Board();
    EXPECT_EQ(l.values, std::vector<std::int32_t>{2});
    EXPECT_EQ(l.triggers, 1);
    EXPECT_EQ(slot.writes, 0);
}

TEST(BindablePropertyTest, AddValueChangedWithTriggerCallsAtOnceAndOnEveryChange) {
    FakeSlot<std::int32_t> slot;
    slot.stored = 4;
    IntProperty p(slot.Setter(), slot.Getter(), slot.Exists(), 0);
    std::vector<std::int32_t> seen;
    // Only the address of key matters: it is the tag by which Remove finds the listener.
    int key = 0;
    p.AddValueChangedWithTrigger([&](std::int32_t v) { seen.push_back(v); }, &key);
    EXPECT_EQ(seen, std::vector<std::int32_t>{4});
    // Without isBoard a changed value still notifies once, so 6 appears a single time in the list.
    p.Set(6, false);
    p.Add(1);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{4, 6, 7}));
    EXPECT_TRUE(p.OnValueChanged.Remove(&key));
    p.Add(1);
    EXPECT_EQ(seen.size(), 3u);
    // Subscribing nothing reads nothing.
    const int reads = slot.reads;
    p.AddValueChangedWithTrigger(nullptr);
    EXPECT_EQ(slot.reads, reads);
}

// The write comes before the broadcast, so when storage fails no listener hears of a value that
// was not stored.
TEST(BindablePropertyTest, StorageErrorIsPrintedAndPassedOnWithoutBroadcast) {
    FakeSlot<std::int32_t> slot;
    slot.stored = 1;
    IntProperty p([](std::int32_t) { throw std::runtime_error("disk full"); }, slot.Getter(), slot.Exists(),
                  0);
    Listener l;
    l.Attach(p);
    // The error text goes to standard output and not to the log, hence the capture.
    testing::internal::CaptureStdout();
    EXPECT_THROW(p.Set(2), std::runtime_error);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("disk full"), std::string::npos);
    EXPECT_TRUE(l.values.empty());
    EXPECT_EQ(l.triggers, 0);
}

TEST(BindablePropertyTest, FailingListenerIsLoggedAndOthersStillRun) {
    FakeSlot<std::int32_t> slot;
    IntProperty p(slot.Setter(), slot.Getter(), slot.Exists(), 0);
    // Subscribed first, so the listener after it is reached only if the exception is caught for
    // each listener separately.
    p.OnValueChanged.Add([](std::int32_t) { throw std::runtime_error("listener broke"); });
    Listener l;
    l.Attach(p);
    eng::LogCapture log;
    EXPECT_NO_THROW(p.Set(3));
    // Two deliveries, one for the change and one for the default isBoard, and the failing listener
    // stops neither.
    EXPECT_EQ(l.values, (std::vector<std::int32_t>{3, 3}));
    EXPECT_TRUE(log.Contains("listener broke"));
}

TEST(BindablePropertyTest, MissingExistsCallback) {
    FakeSlot<std::int32_t> slot;
    slot.stored = 8;
    IntProperty p(slot.Setter(), slot.Getter(), nullptr, 0);
    EXPECT_EQ(p.value(), 8); // reads straight through, no default write
    EXPECT_EQ(slot.writes, 0);
    testing::internal::CaptureStdout();
    // Set has to know whether the key exists before it can decide to write, so without the
    // callback it throws, and the printed message names the missing argument.
    EXPECT_THROW(p.Set(1), std::invalid_argument);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("isExit"), std::string::npos);
    EXPECT_THROW(p.ExitValue(), std::invalid_argument);
}

TEST(BindablePropertyTest, TextValuesCompareByContent) {
    FakeSlot<std::string> slot;
    slot.stored = "abc";
    BindableProperty<std::string> p(slot.Setter(), slot.Getter(), slot.Exists(),
                                    [] { return std::string(); });
    // Put together at run time, so it shares no buffer with the stored text. Equal content, a
    // present key and no isBoard mean there is nothing to write.
    p.Set(std::string("ab") + "c", false);
    EXPECT_EQ(slot.writes, 0);
}

// In Add the board flag alone decides about the notification: 5 + 3 with false stores 8 silently,
// where Set would still announce the change. Results beyond 32 bits stop at the limit, so kMax - 1
// + 5 gives kMax.
TEST(IntPropertyTest, AddNotifiesOncePerCallAndSaturates) {
    struct Case {
        std::int32_t start, add;
        bool board;
        std::int32_t result;
        int notifications;
    };
    const Case cases[] = {
        {5, 0, true, 5, 1},
        {5, 3, true, 8, 1},
        {5, 3, false, 8, 0},
        {kMax - 1, 5, true, kMax, 1},
        {kMin + 1, -5, true, kMin, 1},
        {-3, kMin, true, kMin, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.add);
        FakeSlot<std::int32_t> slot;
        slot.stored = c.start;
        IntProperty p(slot.Setter(), slot.Getter(), slot.Exists(), 0);
        Listener l;
        l.Attach(p);
        EXPECT_EQ(p.Add(c.add, c.board), c.result);
        EXPECT_EQ(slot.stored, c.result);
        EXPECT_EQ(slot.writes, 1); // written even when unchanged
        EXPECT_EQ(static_cast<int>(l.values.size()), c.notifications);
        EXPECT_EQ(l.triggers, c.notifications);
    }
}

// A negative result is refused: 5 - 7 leaves 5, reports 5 as the real value and neither writes nor
// notifies. Otherwise the real value is the amount asked for, and the answer is true only if
// something is left, so 5 - 5 stores 0 but answers false. The difference saturates first: 5 - kMin
// becomes kMax and is accepted, and kMin - 1 stays kMin and is refused.
TEST(IntPropertyTest, SubRefusesNegativeResults) {
    struct Case {
        std::int32_t start, s;
        bool result;
        std::int32_t left, realValue;
        int notifications;
    };
    const Case cases[] = {
        {5, 7, false, 5, 5, 0},          {5, 5, false, 0, 5, 1},       {5, 3, true, 2, 3, 1},
        {0, 0, false, 0, 0, 1},          {-1, kMax, false, -1, -1, 0}, {5, kMin, true, kMax, kMin, 1},
        {kMin, 1, false, kMin, kMin, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " - " << c.s);
        FakeSlot<std::int32_t> slot;
        slot.stored = c.start;
        IntProperty p(slot.Setter(), slot.Getter(), slot.Exists(), 0);
        Listener l;
        l.Attach(p);
        // A value no case expects, so a Sub that left it untouched would be noticed.
        std::int32_t real = 12345;
        EXPECT_EQ(p.Sub(c.s, real), c.result);
        EXPECT_EQ(p.value(), c.left);
        EXPECT_EQ(real, c.realValue);
        EXPECT_EQ(static_cast<int>(l.values.size()), c.notifications);
        // A subtraction that goes through writes once and notifies once, so one number serves both
        // checks.
        EXPECT_EQ(slot.writes, c.notifications);
    }
}

TEST(FloatPropertyTest, AddAndSub) {
    FakeSlot<float> slot;
    FloatProperty p(slot.Setter(), slot.Getter(), slot.Exists(), 5.0f);
    int notifications = 0;
    p.OnValueChanged.Add([&](float) { ++notifications; });
    EXPECT_FALSE(p.Sub(7.0f));
    EXPECT_EQ(p.value(), 5.0f);
    // The key was absent, so the default has been stored by now, and that alone does not notify.
    EXPECT_EQ(notifications, 0);
    EXPECT_TRUE(p.Sub(5.0f)); // down to exactly 0 is allowed and answers true
    EXPECT_EQ(p.value(), 0.0f);
    EXPECT_EQ(notifications, 1);
    // Without arguments Add adds 1 and notifies; the silent 0.5 after it brings the value to 1.5.
    // That leaves two notifications in all, from Sub(5) and from this call.
    p.Add();
    p.Add(0.5f, false);
    EXPECT_EQ(p.value(), 1.5f);
    EXPECT_EQ(slot.stored, 1.5f);
    EXPECT_EQ(notifications, 2);
}

} // namespace
} // namespace game
