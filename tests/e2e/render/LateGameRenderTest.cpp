// The late game as a player sees it: the mower with every part at level 4, its wide row of
// blades and the money labels, which fade before they reach the money counter, over laps of the
// lawn.
#include "engine/ui/TextLabel3D.h"
#include "game/mower/DaoPianCtr.h"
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
    for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
        testGame.store.SetInt(key, 4);
    // Only the tap is left to learn: its hint shows all along.
    for (std::string_view key :
         {game::HintCtr::kBuyKey, game::HintCtr::kUpgradeKey, game::HintCtr::kMergeKey})
        testGame.store.SetInt(std::string(key), 1);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("frames 30");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const auto overlap = [](const PixelBox& a, const PixelBox& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    int shown = 0;
    // Runs both ways, the turns and a new lap: the mower crosses the whole screen.
    for (int frame = 0; frame < 2400; frame += 2) {
        Do("frames 2");
        ASSERT_EQ(game::HintCtr::Current()->current(), game::Hint::Tap) << "frame " << frame;
        ++shown;
        std::vector<PixelBox> mower = Blades();
        mower.push_back(ScreenBounds(Find("Mower/Body")));
        for (const char* part : {"HUD/Hint/Words", "HUD/Hint/Hand"}) {
            const PixelBox hint = ScreenBounds(Find(part));
            ASSERT_FALSE(hint.empty());
            for (const PixelBox& m : mower)
                ASSERT_FALSE(overlap(hint, m))
                    << "frame " << frame << ": " << part << " over the mower " << hint.x0 << "," << hint.y0
                    << ".." << hint.x1 << "," << hint.y1 << " vs " << m.x0 << "," << m.y0 << ".." << m.x1
                    << "," << m.y1;
        }
        // The words and the fingertip over the lawn (the hand's cuff may dip over the panel's edge).
        EXPECT_GT(ScreenBounds(Find("HUD/Hint/Words")).y0, panelTop) << "frame " << frame;
        EXPECT_GT(ScreenBounds(Find("HUD/Hint/Hand")).y1, panelTop) << "frame " << frame;
    }
    EXPECT_GT(shown, 0);
}

} // namespace
} // namespace render::test
