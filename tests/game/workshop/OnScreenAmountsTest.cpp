// The goal bar's and the welcome back's words show amounts in the short form, as the money
// counter does: what the player has or gets rounds down, what is asked rounds up.
#include "game/workshop/GoalView.h"
#include "game/workshop/WelcomeBack.h"
#include "tests/common/SourceAssetsRuntime.h"

#include <gtest/gtest.h>

namespace {

TEST(OnScreenAmounts, GoalBarProgressRoundsDownAndTargetUp) {
    const struct Case {
        std::int32_t progress, target;
        const char* words;
    } cases[] = {
        {1, 2, "Earn  1/2"},
        {999, 1000, "Earn  999/1K"},
        {9990, 10000, "Earn  9.99K/10K"},
        {99950, 100000, "Earn  99.9K/100K"}, // not "100K/100K" while unfinished
        {10000, 10050, "Earn  10K/10.1K"},
        {2500000, 2500000, "Earn  2.5M/2.5M"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::GoalView::Words("Earn", c.progress, c.target), c.words) << c.progress;
}

TEST(OnScreenAmounts, CollectButtonsShowWhatIsPaidRoundedDown) {
    const mf::test::SourceAssetsRuntime english;
    const struct Case {
        std::int32_t amount;
        const char* words;
    } cases[] = {{30, "Collect 30$"}, {1500, "Collect 1.5K$"}, {297999, "Collect 297K$"}};
    for (const Case& c : cases) {
        EXPECT_EQ(game::GoalView::CollectWords(c.amount), c.words);
        EXPECT_EQ(game::WelcomeBack::CollectWords(c.amount), c.words);
    }
}

TEST(OnScreenAmounts, WelcomeBackSaysTheAmountShort) {
    const mf::test::SourceAssetsRuntime english;
    game::AwayOffer offer;
    offer.outcome = game::AwayOutcome::Offer;
    offer.seconds = 3600.0 * 2 + 60.0 * 5;
    offer.amount = 74259;
    EXPECT_EQ(game::WelcomeBack::Words(offer), "Your mower earned 74.2K$\nwhile you were away\n(2 h 5 min)");
}

} // namespace
