// The goal under the money counter as a player sees it, on a small and a large phone: its words
// readable (not cut off, clear of the counter and of the levels strip) over a bar filled as far
// as the goal has come, and a finished goal's collect button on screen with its words on it.
#include "game/data/DataManager.h"
#include "game/data/GameConfig.h"
#include "game/data/GoalRules.h"
#include "tests/e2e/render/PhoneRender.h"

#include <utility>

namespace render::test {
namespace {

class GoalBarRender : public PhoneRender {
protected:
    /// Makes the first goal of the designer's list that counts from 0 to a target of 4 or more (a
    /// purchase, merge or earnings goal) the current one, `progress` of the way done.
    game::Goal StartCountingGoal(double progress) {
        const game::GameConfig* config = game::GameConfig::FindLoaded();
        if (!config) throw std::logic_error("the configuration is not loaded");
        const auto size = static_cast<std::int32_t>(config->goalConfig.goals.size());
        for (std::int32_t i = 0; i < size; ++i) {
            const std::optional<game::Goal> goal = game::GoalAt(config->goalConfig, i);
            if (!goal || goal->kind == game::GoalKind::Level || goal->target < 4) continue;
            game::GoalTracker& goals = game::DataManager::Instance()->goals;
            goals.goalIndex.Set(i);
            goals.goalProgress.Set(static_cast<std::int32_t>(goal->target * progress));
            return *goal;
        }
        throw std::logic_error("the designer's list has no goal that counts to 4 or more");
    }
    std::int32_t Progress() {
        game::DataManager& store = *game::DataManager::Instance();
        return store.goals.Progress(store.Levels());
    }
    /// The goal's words and the whole goal clear of the counter and of the levels strip.
    void ExpectClearOfTheCounterAndTheStrip(const PixelBox& words, const PixelBox& goal) {
        EXPECT_FALSE(Overlap(words, moneyBox)) << words << " over the counter " << moneyBox;
        EXPECT_FALSE(Overlap(goal, moneyBox)) << goal << " over the counter " << moneyBox;
        for (const PixelBox& cell : LevelCells()) {
            EXPECT_FALSE(Overlap(words, cell)) << words << " over the levels strip " << cell;
            EXPECT_FALSE(Overlap(goal, cell)) << goal << " over the levels strip " << cell;
        }
    }
};

TEST_P(GoalBarRender, AGoalReadsClearOfTheCounterAndTheStripOverABarFilledAsFarAsItHasCome) {
    ASSERT_NO_FATAL_FAILURE(StartLearned());
    const game::Goal goal = StartCountingGoal(0.375);
    Do("frames 30");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const std::int32_t progress = Progress();
    ASSERT_GT(progress, 0);
    ASSERT_LT(progress, goal.target) << "still under way";
    const double share = static_cast<double>(progress) / goal.target;

    const PixelBox bar = ScreenBounds(Find("HUD/Goal/Bar"));
    EXPECT_TRUE(Within(bar, Screen())) << bar;
    const PixelBox words = ReadableWords("HUD/Goal/Bar/Words", ScreenBounds(Find("HUD/Goal/Bar/Backdrop")));
    ExpectClearOfTheCounterAndTheStrip(words, bar);

    // The fill as drawn: along the track's middle row, the pixels of the fill's colour run from
    // the track's left end as far as the share of the target that is done.
    const PixelBox track = ScreenBounds(Find("HUD/Goal/Bar/Track"));
    const int row = (track.y0 + track.y1) / 2, width = track.x1 - track.x0 + 1;
    const Rgb filled = picture.At(track.x0 + 2, row), rest = picture.At(track.x1 - 2, row);
    ASSERT_GT(filled.DistanceTo(rest), 40.0)
        << "the fill " << filled << " stands out from the track " << rest;
    int lit = 0, firstLit = -1, lastLit = -1;
    for (int x = track.x0; x <= track.x1; ++x)
        if (picture.At(x, row).DistanceTo(filled) < picture.At(x, row).DistanceTo(rest)) {
            ++lit;
            if (firstLit < 0) firstLit = x;
            lastLit = x;
        }
    EXPECT_LE(firstLit - track.x0, 2) << "from the left end";
    EXPECT_EQ(lit, lastLit - firstLit + 1) << "in one stretch from " << firstLit << " to " << lastLit;
    // Two pixels for each blended end.
    EXPECT_NEAR(lit, share * width, 4.0)
        << progress << " of " << goal.target << " on a track " << width << " pixels wide";
}

TEST_P(GoalBarRender, AFinishedGoalsCollectButtonStandsOnTheScreenWithItsWordsOnIt) {
    ASSERT_NO_FATAL_FAILURE(StartLearned());
    const game::Goal goal = StartCountingGoal(1.0);
    Do("frames 30");
    ASSERT_NO_FATAL_FAILURE(Draw());
    ASSERT_EQ(Progress(), goal.target);
    const PixelBox button = ScreenBounds(Find("HUD/Goal/Collect"));
    EXPECT_TRUE(Within(button, Screen())) << button;
    const PixelBox words = ReadableWords("HUD/Goal/Collect", button);
    ExpectClearOfTheCounterAndTheStrip(words, button);
}

INSTANTIATE_TEST_SUITE_P(Phones, GoalBarRender, Phones(), PhoneName);

} // namespace
} // namespace render::test
