// The end of a lawn and the next one as a player sees them, on a small and a large phone: with
// every part at level 4 the disabled "All max" buy button and the New lawn button, on the screen
// and clear of each other, the slots and the trash; and the second lawn in its own colours, its
// ground and its grass tinted as the designer's looks say.
#include "engine/ui/Button.h"
#include "game/data/GameConfig.h"
#include "game/data/LawnRules.h"
#include "game/workshop/BuyBtn.h"
#include "tests/e2e/render/PhoneRender.h"

#include <cmath>
#include <string>
#include <vector>

namespace render::test {
namespace {

class NextLawnRender : public PhoneRender {
protected:
    void StartAllMax() {
        ASSERT_NO_FATAL_FAILURE(
            StartLearned({{"daopian", 4}, {"zhijia", 4}, {"lunzi", 4}, {"tuijinqi", 4}, {"yinqing", 4}}));
        Do("frames 30");
        ASSERT_NO_FATAL_FAILURE(Draw());
    }
    /// What a start on lawn `lawn` shows of it after `seconds` of play: the mean colour of the
    /// ground in its cut lanes and of its standing grass, where nothing of the interface or the
    /// mower stands over them.
    struct LawnColours {
        Rgb ground, grass;
    };
    LawnColours PlayLawn(int lawn, double seconds) {
        view.reset();
        testGame.sim.reset();
        testGame.store.SetInt("lawnNumber", lawn);
        StartLearned();
        Do("run " + std::to_string(seconds));
        Draw();
        std::vector<PixelBox> keepOut = LevelCells();
        for (const char* path : {"HUD/Goal", "HUD/NewLawn", "HUD/Settings/Gear"})
            keepOut.push_back(ScreenBounds(Find(path)));
        keepOut.push_back(moneyBox);
        for (const PixelBox& part : MowerBoxes())
            keepOut.push_back(part);
        const auto open = [&](const eng::Vec3& p) {
            if (p.z <= 0 || !picture.Contains(int(p.x), int(p.y)) || p.y < panelTop + 8) return false;
            for (const PixelBox& b : keepOut)
                if (p.x >= b.x0 - 8 && p.x <= b.x1 + 8 && p.y >= b.y0 - 8 && p.y <= b.y1 + 8) return false;
            return true;
        };
        eng::Object& surface = Find("Lawn/Surface");
        const LawnPatches patches = UniformPatches();
        LawnColours colours;
        for (const bool cut : {true, false}) {
            Rgb sum;
            int n = 0;
            for (const eng::Vec3& p : cut ? patches.cut : patches.standing) {
                const eng::Vec3 s = Project(surface, p);
                if (!open(s)) continue;
                sum = sum + picture.Mean(Around(s, 2));
                ++n;
            }
            EXPECT_GT(n, 20) << (cut ? "cut lanes" : "standing grass") << " in view on lawn " << lawn;
            (cut ? colours.ground : colours.grass) = n > 0 ? sum / n : sum;
        }
        return colours;
    }
};

TEST_P(NextLawnRender, AllMaxAndTheNewLawnButtonStandOnTheScreenClearOfEachOtherTheSlotsAndTheTrash) {
    ASSERT_NO_FATAL_FAILURE(StartAllMax());
    eng::Object& buy = Find("HUD/BuyButton");
    ASSERT_FALSE(buy.GetComponent<eng::Button>()->interactable()) << "nothing is left to buy";
    eng::Object& newLawn = Find("HUD/NewLawn/Button");
    ASSERT_TRUE(newLawn.activeInHierarchy()) << "the way on shows";

    const PixelBox buyBox = ScreenBounds(buy), newBox = ScreenBounds(newLawn);
    EXPECT_TRUE(Within(buyBox, Screen())) << buyBox;
    EXPECT_TRUE(Within(newBox, Screen())) << newBox;
    EXPECT_FALSE(Overlap(buyBox, newBox)) << buyBox << " and " << newBox;
    ReadableWords("HUD/BuyButton/Price", buyBox);
    ReadableWords("HUD/NewLawn/Button", newBox);
    // Away from its words, the buy button's face is the grey of a disabled button.
    const Rgb face =
        picture.Mean(picture.Clip({buyBox.x0 + 6, buyBox.y0 + 6, buyBox.x0 + 20, buyBox.y1 - 6}));
    EXPECT_LT(std::fabs(face.r - face.g) + std::fabs(face.g - face.b), 20.0) << "grey " << face;

    std::vector<std::pair<std::string, PixelBox>> workshop{
        {"the trash", ScreenBounds(Find("MainCamera/UI/WorkshopPanel/TrashCan"))}};
    for (int i = 1; i <= 15; ++i) {
        const std::string slot = "MainCamera/UI/WorkshopPanel/Slot_" + std::to_string(i);
        workshop.push_back({"slot " + std::to_string(i), ScreenBounds(Find(slot.c_str()))});
    }
    for (const auto& [what, box] : workshop) {
        EXPECT_FALSE(Overlap(newBox, box)) << "New lawn " << newBox << " over " << what << " " << box;
        EXPECT_FALSE(Overlap(buyBox, box)) << "the buy button " << buyBox << " over " << what << " " << box;
    }
}

// The button stays while the level-4 mower drives on: it must never hide the mower or its blades.
TEST_P(NextLawnRender, TheNewLawnButtonNeverCoversTheLevelFourMower) {
    ASSERT_NO_FATAL_FAILURE(StartAllMax());
    // Two minutes of play: runs both ways, the turns and new laps.
    for (int frame = 0; frame < 7200; frame += 10) {
        Do("frames 10");
        const PixelBox button = ScreenBounds(Find("HUD/NewLawn/Button"));
        for (const PixelBox& part : MowerBoxes())
            ASSERT_FALSE(Overlap(button, part)) << "frame " << frame << ": " << button << " over " << part;
    }
}

TEST_P(NextLawnRender, TheSecondLawnsGroundAndGrassTakeTheColoursOfItsLook) {
    const LawnColours first = PlayLawn(1, 40.0);
    const LawnColours second = PlayLawn(2, 40.0);
    const game::GameConfig* config = game::GameConfig::FindLoaded();
    ASSERT_NE(config, nullptr);
    const std::optional<game::LawnLookData> look1 = game::LawnLook(config->lawnConfig, 1);
    const std::optional<game::LawnLookData> look2 = game::LawnLook(config->lawnConfig, 2);
    ASSERT_TRUE(look1 && look2) << "the designer's looks";
    // The light and the textures are the same on both lawns: each channel of the second lawn's
    // colour is the first's times the ratio of the two tints (measured within 0.02 of it).
    const auto expectTinted = [](const char* what, const Rgb& was, const Rgb& is, const eng::Color& from,
                                 const eng::Color& to) {
        const double expected[] = {to.r / from.r, to.g / from.g, to.b / from.b};
        const double measured[] = {is.r / was.r, is.g / was.g, is.b / was.b};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(measured[c], expected[c], 0.05 * expected[c] + 0.02)
                << what << " channel " << c << ": " << was << " on the first lawn, " << is
                << " on the second";
    };
    expectTinted("ground", first.ground, second.ground, look1->land, look2->land);
    expectTinted("grass", first.grass, second.grass, look1->grass, look2->grass);
    EXPECT_GT(first.ground.DistanceTo(second.ground), 20.0) << "a change anyone sees";
}

INSTANTIATE_TEST_SUITE_P(Phones, NextLawnRender, Phones(), PhoneName);

} // namespace
} // namespace render::test
