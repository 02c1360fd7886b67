// The late game as a player sees it: the mower with every part at level 4, its wide row of
// blades and the money labels, which fade before they reach the money counter, over laps of the
// lawn.
#include "engine/ui/TextLabel3D.h"
#include "game/mower/DaoPianCtr.h"
#include "game/run/PlayerCtr.h"
#include "game/workshop/BuyBtn.h"
#include "game/workshop/HintCtr.h"
#include "tests/e2e/render/GameRenderFixture.h"

#include <string>
#include <string_view>

namespace render::test {
namespace {

class LateGameRender : public GameRender {
protected:
    /// The screen box of every blade mount shown now.
    std::vector<PixelBox> Blades() {
        std::vector<PixelBox> boxes;
        for (game::DaoPianCtr* mount : scene().FindObjectsOfType<game::DaoPianCtr>())
            if (mount->isActiveAndEnabled()) boxes.push_back(ScreenBounds(mount->object()));
        return boxes;
    }
    static std::string Describe(const PixelBox& b) {
        return std::to_string(b.x0) + "," + std::to_string(b.y0) + ".." + std::to_string(b.x1) + "," +
               std::to_string(b.y1);
    }
    /// A level-4 mower with only `left` of the hints still to learn, after the first frames.
    void StartLevelFourLearning(std::string_view left) {
        for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
            testGame.store.SetInt(key, 4);
        // Something is left to buy for the buy hint: the engine one level short of the highest.
        if (left == game::HintCtr::kBuyKey) testGame.store.SetInt("yinqing", 3);
        for (std::string_view key : {game::HintCtr::kTapKey, game::HintCtr::kBuyKey,
                                     game::HintCtr::kUpgradeKey, game::HintCtr::kMergeKey})
            if (key != left) testGame.store.SetInt(std::string(key), 1);
        ASSERT_NO_FATAL_FAILURE(StartGame());
        Do("frames 30");
        ASSERT_NO_FATAL_FAILURE(Draw());
    }
    /// The money labels shown now.
    std::vector<eng::TextLabel3D*> MoneyLabels() {
        std::vector<eng::TextLabel3D*> labels;
        for (eng::TextLabel3D* label : scene().FindObjectsOfType<eng::TextLabel3D>())
            if (label->isActiveAndEnabled() && label->text().rfind('$', 0) == 0) labels.push_back(label);
        return labels;
    }
};

TEST_F(LateGameRender, TheLevelFourRowOfBladesStaysAboveThePanelAndOnScreen) {
    for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
        testGame.store.SetInt(key, 4);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("frames 30");
    ASSERT_NO_FATAL_FAILURE(Draw()); // places the panel's edge and the counter
    ASSERT_EQ(Blades().size(), 5u) << "bracket level 4 carries five blades";
    // Every frame of about 40 s of play: straight runs both ways, the turns between them and the
    // new laps, where the mower goes back to the start in one frame and the camera with it.
    int towards = 0, faded = 0, laps = 0;
    bool drawnTowards = false;
    eng::Vec3 last = Find("Mower").transform().position();
    for (int frame = 0; frame < 2400; ++frame) {
        Do("frames 1");
        const eng::Vec3 now = Find("Mower").transform().position();
        if (glm::length(now - last) > 1.0f) ++laps;
        last = now;
        const bool comingCloser = Find("Mower").transform().forward().z < -0.9f;
        if (comingCloser) ++towards;
        for (const PixelBox& b : Blades()) {
            ASSERT_GT(b.y0, panelTop) << "frame " << frame << ": a blade under the workshop panel";
            ASSERT_GE(b.x0, 0) << "frame " << frame << ": a blade off the left edge";
            ASSERT_LT(b.x1, kWidth) << "frame " << frame << ": a blade off the right edge";
            ASSERT_LT(b.y1, kHeight) << "frame " << frame << ": a blade off the top";
        }
        for (eng::TextLabel3D* label : MoneyLabels()) {
            const eng::Vec3 at = Project(label->object());
            if (label->color.a < 0.99f) ++faded;
            if (at.y > moneyBox.y0 - 20) {
                ASSERT_LT(label->color.a, 0.01f)
                    << "frame " << frame << ": " << label->text() << " still shows at the counter's height";
            }
        }
        if (comingCloser && towards == 90 && !drawnTowards) {
            ASSERT_NO_FATAL_FAILURE(Draw());
            drawnTowards = true;
            for (eng::TextLabel3D* label : MoneyLabels()) {
                const PixelBox l = ScreenBounds(label->object());
                EXPECT_TRUE(l.y1 < moneyBox.y0 || l.x1 < moneyBox.x0 || l.x0 > moneyBox.x1)
                    << label->text() << " over the money counter";
            }
        }
    }
    EXPECT_GT(laps, 0) << "a new lap began, with its jump back to the start";
    EXPECT_GT(faded, 0) << "labels far up the lawn rise into the fading band";
    EXPECT_TRUE(drawnTowards) << "the mower drove towards the camera for 1.5 s at least once";
}

TEST_F(LateGameRender, TheTapHintStandsClearOfTheLevelFourMowerAndItsBlades) {
    // Only the tap is left to learn: its hint shows all along.
    ASSERT_NO_FATAL_FAILURE(StartLevelFourLearning(game::HintCtr::kTapKey));
    int shown = 0;
    // Runs both ways, the turns and a new lap: the mower crosses the whole screen.
    for (int frame = 0; frame < 2400; frame += 2) {
        Do("frames 2");
        ASSERT_EQ(game::HintCtr::Current()->current(), game::Hint::Tap) << "frame " << frame;
        ++shown;
        const std::vector<PixelBox> mower = MowerBoxes();
        for (const char* part : {"HUD/Hint/Words", "HUD/Hint/Hand"}) {
            const PixelBox hint = ScreenBounds(Find(part));
            ASSERT_FALSE(hint.empty());
            for (const PixelBox& m : mower)
                ASSERT_FALSE(Overlap(hint, m)) << "frame " << frame << ": " << part << " over the mower "
                                               << Describe(hint) << " vs " << Describe(m);
        }
        // The words and the fingertip over the lawn (the hand's cuff may dip over the panel's edge).
        // In the corner of a turn the row of blades lies across the screen and can fill the lawn's
        // height for a frame or two: clear of the mower comes first, and the hand may dip lower.
        EXPECT_GT(ScreenBounds(Find("HUD/Hint/Words")).y0, panelTop) << "frame " << frame;
        if (!game::PlayerCtr::Instance()->stopMove) {
            EXPECT_GT(ScreenBounds(Find("HUD/Hint/Hand")).y1, panelTop) << "frame " << frame;
        }
    }
    EXPECT_GT(shown, 0);
}

TEST_F(LateGameRender, TheBuyHintsWordsMakeWayForTheLevelFourMowerAndTheHandStaysOnTheButton) {
    // Only the purchase is left to learn, with the money for it: the buy hint shows all along.
    ASSERT_NO_FATAL_FAILURE(StartLevelFourLearning(game::HintCtr::kBuyKey));
    ASSERT_EQ(game::HintCtr::Current()->current(), game::Hint::Buy);
    const PixelBox button = ScreenBounds(game::BuyBtn::Instance()->object());
    const PixelBox handAtRest = ScreenBounds(Find("HUD/Hint/Hand"));
    int madeWay = 0, towards = 0;
    bool drawnAside = false;
    for (int frame = 0; frame < 2400; frame += 2) {
        Do("frames 2");
        ASSERT_EQ(game::HintCtr::Current()->current(), game::Hint::Buy) << "frame " << frame;
        const PixelBox words = ScreenBounds(Find("HUD/Hint/Words"));
        const PixelBox hand = ScreenBounds(Find("HUD/Hint/Hand"));
        ASSERT_FALSE(words.empty() || hand.empty());
        for (const PixelBox& m : MowerBoxes())
            ASSERT_FALSE(Overlap(words, m)) << "frame " << frame << ": the words over the mower "
                                            << Describe(words) << " vs " << Describe(m);
        // The hand keeps pointing at the button from just above it, whatever the mower does.
        ASSERT_LE(std::abs(hand.y0 - handAtRest.y0), 20) << "frame " << frame;
        ASSERT_FALSE(Overlap(hand, button)) << "frame " << frame;
        ASSERT_FALSE(Overlap(words, button) || Overlap(words, hand)) << "frame " << frame;
        ASSERT_LT(words.y1, moneyBox.y0) << "frame " << frame << ": the words reach the counter";
        const bool aside = words.y0 > hand.y1 + 200;
        if (aside) ++madeWay;
        if (Find("Mower").transform().forward().z < -0.9f && ++towards == 90 && aside && !drawnAside) {
            ASSERT_NO_FATAL_FAILURE(Draw());
            drawnAside = true;
        }
    }
    EXPECT_GT(madeWay, 0) << "the mower came over the words' place at least once";
}

} // namespace
} // namespace render::test
