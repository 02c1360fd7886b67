// What a reset of the progress clears and what it keeps.
#include "game/data/ProgressReset.h"

#include "engine/settings/MemorySettingsStore.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressReset, TheProgressGoesTheSettingsStay) {
    struct Case {
        const char* key;
        bool progress;
    } cases[] = {
        {"daopian", true},
        {"yinqing", true},
        {"buyTimes", true},
        {"Money", true},
        {"Diamond", true},
        {"workshopGrid", true},
        {"hintMerge", true},
        {"daopian:unreadable", true}, // a progress value kept aside
        {"goalIndex", true},
        {"goalProgress", true},
        {"lastPlayed", true},
        {"lawnNumber", true},
        {"Sound", false}, // the player's switches
        {"Money:unreadable:2", true},
        {"daopian:unreadable:17", true}, // the second and later kept aside
        {"daopian:unreadable:1", false},
        {"daopian:unreadable:x", false},
        {"daopian:unreadable:", false},
        {"Haptic", false},
        {"Haptic:unreadable", false}, // kept aside with its setting
        {"Haptic:unreadable:2", false},
        {"window", false}, // a key the game does not know
        {"money", false},  // keys are exact
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::IsProgressKey(c.key), c.progress) << c.key;
}

TEST(ProgressReset, ClearsOnlyTheProgressKeys) {
    eng::MemorySettingsStore store;
    store.SetInt("Money", 500);
    store.SetText("workshopGrid", "{\"slots\":[[1,2]]}");
    store.SetInt("Sound", 0);
    store.SetInt("Haptic", 1);
    store.SetFloat("volume", 0.5f);
    game::ClearProgress(store);
    EXPECT_FALSE(store.Has("Money"));
    EXPECT_FALSE(store.Has("workshopGrid"));
    EXPECT_EQ(store.GetInt("Sound"), 0);
    EXPECT_EQ(store.GetInt("Haptic"), 1);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
}

} // namespace
