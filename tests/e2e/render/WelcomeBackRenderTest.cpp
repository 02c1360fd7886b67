// The welcome back after an hour away as a player sees it, on a small and a large phone: the card
// in the middle of the screen, its words on it and apart, the collect button on the card and on
// the screen, and the amount in the short form (three digits and a suffix) like every amount.
#include "apps/common/GameSession.h"
#include "game/foundation/ShortAmount.h"
#include "game/workshop/WelcomeBack.h"
#include "tests/e2e/render/PhoneRender.h"

#include <string>

namespace render::test {
namespace {

class WelcomeBackRender : public PhoneRender {};

TEST_P(WelcomeBackRender, TheCardIsCentredWithItsButtonOnScreenAndTheAmountInTheShortForm) {
    // Play last ran an hour before the clock's start, with the blades at level 2 on three arms.
    constexpr std::int64_t kHourMs = 3600000;
    testGame.store.SetText("lastPlayed", std::to_string(game::SessionOptions::kClockStartMs - kHourMs));
    ASSERT_NO_FATAL_FAILURE(StartLearned({{"daopian", 2}, {"zhijia", 2}}));
    Do("frames 30");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const std::vector<game::WelcomeBack*> welcomes = scene().FindObjectsOfType<game::WelcomeBack>();
    ASSERT_EQ(welcomes.size(), 1u);
    const std::optional<std::int32_t> offered = welcomes[0]->offered();
    ASSERT_TRUE(offered.has_value()) << "an hour away is welcomed back";
    ASSERT_GE(*offered, 1000) << "an amount that the short form shortens";

    const PixelBox card = ScreenBounds(Find("HUD/WelcomeBack/Panel/Card"));
    EXPECT_TRUE(Within(card, Screen())) << card;
    EXPECT_NEAR((card.x0 + card.x1) * 0.5, (screenWidth - 1) * 0.5, 2.0 + screenWidth * 0.01) << card;
    EXPECT_NEAR((card.y0 + card.y1) * 0.5, (screenHeight - 1) * 0.5, screenHeight * 0.1) << card;

    const PixelBox button = ScreenBounds(Find("HUD/WelcomeBack/Panel/Collect"));
    EXPECT_TRUE(Within(button, card)) << button << " on the card " << card;
    const PixelBox title = ReadableWords("HUD/WelcomeBack/Panel/Title", card);
    const PixelBox words = ReadableWords("HUD/WelcomeBack/Panel/Words", card);
    ReadableWords("HUD/WelcomeBack/Panel/Collect", button);
    EXPECT_FALSE(Overlap(title, words)) << title << " and " << words;
    EXPECT_FALSE(Overlap(words, button)) << words << " and " << button;
    EXPECT_FALSE(Overlap(title, button)) << title << " and " << button;

    // The amount as the counter would show it, never its every digit.
    const std::string shortForm = game::ShortAmount(*offered, game::Rounding::Down);
    for (const char* path : {"HUD/WelcomeBack/Panel/Words", "HUD/WelcomeBack/Panel/Collect"}) {
        const std::string text = Find(path).GetComponentInChildren<eng::TextLabel>(true)->text();
        EXPECT_NE(text.find(shortForm), std::string::npos) << path << ": " << text;
        EXPECT_EQ(text.find(std::to_string(*offered)), std::string::npos) << path << ": " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, WelcomeBackRender, Phones(), PhoneName);

} // namespace
} // namespace render::test
