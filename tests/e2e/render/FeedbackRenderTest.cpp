// The first minutes' feedback as a player sees it: the first hint on a fresh start, a refused
// drop's reason, the full grid's button, the boost's view and words.
#include "engine/ui/TextLabel.h"
#include "tests/e2e/render/GameRenderFixture.h"

namespace render::test {
namespace {

class FeedbackRender : public GameRender {
protected:
    bool Overlap(const PixelBox& a, const PixelBox& b) {
        return !(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0);
    }
    /// Pixels of `box` close to `colour` (flat unlit colours come out exact; 14 allows blending).
    int CountNear(const PixelBox& box, const Rgb& colour) {
        return picture.Count(picture.Clip(box), [&](const Rgb& c) { return c.DistanceTo(colour) < 14; })
            .first;
    }
};

TEST_F(FeedbackRender, AFreshStartShowsTheTapHintBesideTheMowerAndClearOfTheCounter) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("frames 10");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const PixelBox hand = ScreenBounds(Find("HUD/Hint/Hand"));
    const PixelBox words = ScreenBounds(Find("HUD/Hint/Words"));
    const PixelBox mower = ScreenBounds(Find("Mower/Body"));
    EXPECT_GT(CountNear(hand, {255, 212, 168}), 400) << "the hand is drawn in its skin colour";
    EXPECT_FALSE(Overlap(hand, mower)) << "the hand points at the lawn, not over the mower";
    EXPECT_FALSE(Overlap(words, moneyBox));
    EXPECT_FALSE(Overlap(words, hand));
    EXPECT_GT(words.y0, panelTop) << "the words stand over the lawn";
    EXPECT_EQ(Find("HUD/Hint/Words").GetComponent<eng::TextLabel>()->text(), "Tap the lawn to speed up");
}

TEST_F(FeedbackRender, ARefusedDropShowsItsReasonAboveTheSlot) {
    for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
        testGame.store.SetInt(key, 2);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("money 1000");
    Do("buy");
    Do("frames 2");
    Do("drag 0 lawn");
    Do("frames 4");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const PixelBox reason = ScreenBounds(Find("HUD/Refusal/Words"));
    const PixelBox slot = ScreenBounds(Find("MainCamera/UI/WorkshopPanel/Slot_1/Frame"));
    EXPECT_EQ(Find("HUD/Refusal/Words").GetComponent<eng::TextLabel>()->text(), "Lv 2 already");
    EXPECT_GT(reason.y0, slot.y1 - 4) << "above the slot, not over the part";
    EXPECT_GT(CountNear(reason, {115, 26, 20}), 300) << "on its red backdrop";
}

TEST_F(FeedbackRender, AFullGridsButtonLooksDisabledAndReadsFull) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("fill-all 3");
    Do("money 100000");
    Do("frames 2");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const PixelBox button = ScreenBounds(Find("HUD/BuyButton"));
    EXPECT_EQ(Find("HUD/BuyButton/Price").GetComponent<eng::TextLabel>()->text(), "Full");
    // Away from the label: the button's face is the grey of a disabled button, not green.
    const Rgb face =
        picture.Mean(picture.Clip({button.x0 + 6, button.y0 + 6, button.x0 + 40, button.y1 - 6}));
    EXPECT_FALSE(face.Greenish()) << face;
    EXPECT_LT(std::fabs(face.r - face.g) + std::fabs(face.g - face.b), 20.0) << "grey " << face;
}

TEST_F(FeedbackRender, AShortBalanceFillsTheButtonFromTheLeftAsFarAsItCoversThePrice) {
    testGame.store.SetInt("buyTimes", 47); // a price of 25,944
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("money 6486"); // a quarter of it
    Do("frames 2");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const PixelBox button = ScreenBounds(Find("HUD/BuyButton"));
    const int quarter = button.x0 + (button.x1 - button.x0) / 4;
    const Rgb filled = picture.Mean(picture.Clip({button.x0 + 4, button.y0 + 6, quarter - 4, button.y1 - 6}));
    const Rgb rest = picture.Mean(picture.Clip({quarter + 60, button.y0 + 6, button.x1 - 6, button.y1 - 6}));
    EXPECT_TRUE(filled.Greenish()) << "the covered quarter " << filled;
    EXPECT_FALSE(rest.Greenish()) << "the rest is the disabled grey " << rest;
    EXPECT_EQ(Find("HUD/BuyButton/Price").GetComponent<eng::TextLabel>()->text(),
              "<sprite name=\"SetIcon\">26K$");
}

TEST_F(FeedbackRender, TheBoostDarkensTheEdgesAndLeavesTheMiddleUntinted) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("run 1");
    ASSERT_NO_FATAL_FAILURE(Draw());
    // Lawn beside the field near the top-left corner, before and during the boost.
    const PixelBox edge{4, kHeight - 300, 60, kHeight - 240};
    const Rgb before = picture.Mean(edge);
    Do("level LunTai 1"); // a drive upgrade starts the boost
    Do("frames 30");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const Rgb after = picture.Mean(edge);
    const Rgb centre = picture.Mean({kWidth / 2 - 28, kHeight / 2 - 28, kWidth / 2 + 28, kHeight / 2 + 28});
    EXPECT_LT(after.r + after.g + after.b, 0.92 * (before.r + before.g + before.b))
        << "the edges darken: " << before << " -> " << after;
    EXPECT_LE(after.r - before.r, 2.0) << "dark, not brown: " << before << " -> " << after;
    EXPECT_TRUE(centre.Greenish()) << "the middle keeps the lawn's green: " << centre;
}

TEST_F(FeedbackRender, TheBoostWordsAreOutlinedAndStandClearOfTheMoneyLabels) {
    for (const char* key : {"daopian", "zhijia"})
        testGame.store.SetInt(key, 4); // the widest row, paying the most labels
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("run 1");
    Do("level LunTai 1"); // a drive upgrade starts the boost
    Do("frames 30");
    ASSERT_NO_FATAL_FAILURE(Draw());
    // The words' middle, and the box their letters fill (110 of 2340 pixels high, nine letters).
    const eng::Vec3 middle = Project(Find("HUD/BoostView/Words"));
    const int x = static_cast<int>(middle.x), y = static_cast<int>(middle.y);
    const PixelBox words{x - 120, y - 30, x + 120, y + 30};
    // The boost's vignette dims the top of the view, letters and outline included.
    const auto orange = picture.Count(words, [](const Rgb& c) { return c.r > 120 && c.r > c.b + 60; });
    const auto dark = picture.Count(words, [](const Rgb& c) { return c.r + c.g + c.b < 90; });
    EXPECT_GT(orange.first, 300) << "the orange letters";
    EXPECT_GT(dark.first, 300) << "their dark outline";
    EXPECT_LT(words.y1, moneyBox.y0) << "below the money counter";
    // Money labels are gone by 82 % of the screen's height; the words stand above that.
    EXPECT_GT(words.y0, 0.82 * kHeight);
}

} // namespace
} // namespace render::test
