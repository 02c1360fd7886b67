// The store a running game writes to: whole steps reach the device's store or wait in memory,
// the notice while anything waits, and the retries that catch up.
#include "engine/settings/GuardedSettingsStore.h"

#include "engine/core/Log.h"
#include "engine/settings/MemorySettingsStore.h"

#include <cmath>
#include <gtest/gtest.h>

namespace eng {
namespace {

using namespace std::string_literals;

/// A memory store that refuses every write while `failing`, as a full disk does.
class FailingStore final : public SettingsStore {
public:
    bool failing = false;
    int commits = 0;
    MemorySettingsStore inner;

    bool Has(std::string_view key) const override { return inner.Has(key); }
    std::optional<std::int32_t> GetInt(std::string_view key) const override { return inner.GetInt(key); }
    std::optional<float> GetFloat(std::string_view key) const override { return inner.GetFloat(key); }
    std::optional<std::string> GetText(std::string_view key) const override { return inner.GetText(key); }
    void SetInt(std::string_view key, std::int32_t v) override { Commit({{std::string(key), v}}); }
    void SetFloat(std::string_view key, float v) override { Commit({{std::string(key), v}}); }
    void SetText(std::string_view key, std::string_view v) override {
        Commit({{std::string(key), std::string(v)}});
    }
    std::vector<SettingEntry> All() const override { return inner.All(); }
    void Clear() override {
        if (failing) throw SettingsError("test: write failed", "the disk is full");
        inner.Clear();
    }
    void Commit(const std::vector<SettingEntry>& writes) override {
        ++commits;
        if (failing) throw SettingsError("test: write failed", "the disk is full");
        inner.Commit(writes);
    }
};

TEST(GuardedSettingsStore, AStepReachesTheStoreInOneCommitAtItsOutermostEnd) {
    FailingStore device;
    GuardedSettingsStore store(&device);
    {
        SettingsStep outer(&store);
        store.SetInt("money", 5);
        {
            SettingsStep inner(&store);
            store.SetInt("buyTimes", 2);
        }
        EXPECT_FALSE(device.Has("buyTimes")) << "an inner step does not commit";
        EXPECT_EQ(store.GetInt("buyTimes"), 2) << "the game reads its own writes at once";
        store.SetText("grid", "x");
    }
    EXPECT_EQ(device.commits, 1);
    EXPECT_EQ(device.GetInt("money"), 5);
    EXPECT_EQ(device.GetText("grid"), "x");
    store.SetInt("money", 6); // a write outside a step is a step of its own
    EXPECT_EQ(device.commits, 2);
    EXPECT_TRUE(store.Notice().empty());
}

TEST(GuardedSettingsStore, AFailedStepWaitsWholeInMemoryWithTheNoticeAndIsSavedByTheNextTry) {
    FailingStore device;
    device.inner.SetInt("money", 100);
    GuardedSettingsStore store(&device);
    LogCapture log;
    device.failing = true;
    {
        SettingsStep purchase(&store);
        store.SetInt("money", 77);
        store.SetInt("buyTimes", 2);
    }
    store.SetInt("money", 80); // an earning while the disk is full
    EXPECT_EQ(store.Notice(), "Progress is not being saved: the disk is full");
    EXPECT_EQ(store.GetInt("money"), 80) << "play goes on from memory";
    EXPECT_EQ(device.GetInt("money"), 100) << "nothing of the step reached the device";
    EXPECT_FALSE(device.Has("buyTimes"));
    EXPECT_EQ(log.Lines().size(), 1u) << "one line per failure, not per write";
    EXPECT_FALSE(store.Retry());
    device.failing = false;
    EXPECT_TRUE(store.Retry());
    EXPECT_TRUE(store.Notice().empty());
    EXPECT_FALSE(store.HasUnsaved());
    EXPECT_EQ(device.GetInt("money"), 80);
    EXPECT_EQ(device.GetInt("buyTimes"), 2);
}

TEST(GuardedSettingsStore, AStoreThatCouldNotBeOpenedKeepsItsNoticeWhilePlayGoesOnInMemory) {
    MemorySettingsStore standIn;
    GuardedSettingsStore withStandIn(&standIn, "the save path /x is a folder, not a file");
    withStandIn.SetInt("money", 3);
    EXPECT_EQ(withStandIn.GetInt("money"), 3);
    EXPECT_EQ(withStandIn.Notice(), "Progress is not being saved: the save path /x is a folder, not a file")
        << "a memory stand-in saves nothing for good";

    GuardedSettingsStore alone(nullptr);
    alone.SetText("grid", "y");
    EXPECT_EQ(alone.GetText("grid"), "y");
    EXPECT_EQ(alone.All().size(), 1u);
    EXPECT_FALSE(alone.Notice().empty());
    EXPECT_THROW(alone.SetFloat("f", std::nanf("")), std::invalid_argument);
}

TEST(GuardedSettingsStore, ClearEmptiesBothOrKeepsBothWhenTheDeviceRefuses) {
    FailingStore device;
    GuardedSettingsStore store(&device);
    store.SetInt("Money", 5);
    device.failing = true;
    store.SetInt("buyTimes", 2); // waits in memory
    EXPECT_THROW(store.Clear(), SettingsError);
    EXPECT_EQ(store.GetInt("Money"), 5) << "nothing half done";
    EXPECT_EQ(store.GetInt("buyTimes"), 2);
    device.failing = false;
    store.Clear();
    EXPECT_TRUE(store.All().empty());
    EXPECT_FALSE(store.HasUnsaved());
}

// A clear ends the game that asked for it: what that game still writes afterwards (later in the
// same frame, as it goes) stays out, and the game that starts afresh writes again.
TEST(GuardedSettingsStore, WritesAfterAClearWaitForTheNextGame) {
    FailingStore device;
    GuardedSettingsStore store(&device);
    store.SetInt("Money", 5);
    store.Clear();
    store.SetInt("daopian", 2);
    store.Commit({{"Money", 7}, {"buyTimes", 3}});
    {
        SettingsStep step(&store);
        store.SetText("workshopGrid", "{}");
    }
    EXPECT_TRUE(store.All().empty());
    EXPECT_TRUE(device.inner.All().empty());
    store.Reopen();
    store.SetInt("Money", 0);
    EXPECT_EQ(device.inner.GetInt("Money"), 0);
}

// A reset of the progress keeps the player's settings: in the device's store, and among the
// values still waiting for it.
TEST(GuardedSettingsStore, ClearExceptKeepsWhatItIsToldToKeepOnTheDeviceAndInMemory) {
    FailingStore device;
    GuardedSettingsStore store(&device);
    store.SetInt("Money", 5);
    store.SetInt("Sound", 1);
    device.failing = true;
    store.SetInt("Haptic", 1); // waits in memory
    store.SetInt("buyTimes", 2);
    const auto keepSwitches = [](std::string_view key) { return key == "Sound" || key == "Haptic"; };
    EXPECT_THROW(store.ClearExcept(keepSwitches), SettingsError);
    EXPECT_EQ(store.GetInt("Money"), 5) << "nothing half done";
    device.failing = false;
    store.ClearExcept(keepSwitches);
    EXPECT_FALSE(store.Has("Money"));
    EXPECT_FALSE(store.Has("buyTimes"));
    EXPECT_EQ(store.GetInt("Sound"), 1);
    EXPECT_EQ(store.GetInt("Haptic"), 1);
    store.SetInt("daopian", 2);
    EXPECT_FALSE(store.Has("daopian")) << "the old game's later writes stay out";
    store.Reopen();
    store.SetInt("Money", 0);
    EXPECT_EQ(device.inner.GetInt("Haptic"), 1) << "the waiting switch reached the device";
    EXPECT_EQ(device.inner.GetInt("Sound"), 1);
}

} // namespace
} // namespace eng
