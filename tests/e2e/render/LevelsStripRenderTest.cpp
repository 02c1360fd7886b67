// The mower's levels in sight, on a small and a large phone: the strip down the left edge reads
// "Lv N" for each part at a size a small phone shows at 12 CSS pixels or more, and covers neither
// the mower with its blades, nor the workshop, the money counter or the goal bar.
#include "engine/ui/TextLabel.h"
#include "tests/e2e/render/PhoneRender.h"

#include <string>
#include <vector>

namespace render::test {
namespace {

constexpr const char* kCells[] = {"DaoPian", "ZhiJia", "LunTai", "TuiJinQi", "YinQing"};
constexpr int kReferenceHeight = 2340; // the overlay's layout height in pixels

class LevelsStripRender : public PhoneRender {
protected:
    eng::Object& Cell(const char* part) { return Find(("HUD/Levels/" + std::string(part)).c_str()); }
    void StartWithLevels(const std::vector<int>& levels) {
        const char* keys[] = {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"};
        for (size_t i = 0; i < levels.size(); ++i)
            testGame.store.SetInt(keys[i], levels[i]);
        ASSERT_NO_FATAL_FAILURE(StartGame());
    }
};

TEST_P(LevelsStripRender, EachPartReadsItsLevelBesideTheLawnAndClearOfTheRest) {
    ASSERT_NO_FATAL_FAILURE(StartWithLevels({2, 3, 1, 0, 4}));
    Do("frames 30");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const char* texts[] = {"Lv 2", "Lv 3", "Lv 1", "Lv 0", "Lv 4"};
    const PixelBox goal = ScreenBounds(Find("HUD/Goal"));
    for (size_t i = 0; i < std::size(kCells); ++i) {
        SCOPED_TRACE(kCells[i]);
        eng::Object& cell = Cell(kCells[i]);
        const auto* label = cell.GetComponentInChildren<eng::TextLabel>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), texts[i]);
        // The overlay is laid out by height: a font pixel is 640 / 2340 CSS pixels on that phone.
        EXPECT_GE(label->fontSize * 640.0 / kReferenceHeight, 12.0)
            << "at least 12 CSS pixels on a 360x640 phone";
        const PixelBox box = ScreenBounds(cell);
        EXPECT_GE(box.x0, 0);
        EXPECT_GT(box.y0, panelTop) << "above the workshop";
        EXPECT_FALSE(Overlap(box, moneyBox));
        EXPECT_FALSE(Overlap(box, goal)) << "under the goal bar";
        for (const PixelBox& part : MowerBoxes())
            EXPECT_FALSE(Overlap(box, part)) << "the mower stays in sight";
        // The level's art is drawn: its coloured back differs from the dark plate.
        const Rgb art =
            picture.Mean(picture.Clip({box.x0 + 4, box.y0 + 4, box.x0 + (box.x1 - box.x0) / 3, box.y1 - 4}));
        EXPECT_GT(art.r + art.g + art.b, 180.0) << "the icon shows " << art;
    }
}

TEST_P(LevelsStripRender, TheLevelFourMowersWideBladesNeverRunUnderTheStrip) {
    ASSERT_NO_FATAL_FAILURE(StartWithLevels({4, 4, 4, 4, 4}));
    for (int frame = 0; frame < 420; frame += 60) {
        Do("frames 60");
        ASSERT_NO_FATAL_FAILURE(Draw());
        for (const char* part : kCells)
            for (const PixelBox& mower : MowerBoxes())
                ASSERT_FALSE(Overlap(ScreenBounds(Cell(part)), mower)) << part << " at frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, LevelsStripRender, Phones(), PhoneName);

} // namespace
} // namespace render::test
