// The money labels of a level-2 and a level-4 mower's blades, paying in the same frames and tick
// after tick, at the designed size and with large text: no label ever covers another, so every
// "$n" can be read.
#include "tests/e2e/render/ScreenAudit.h"

#include <string>
#include <vector>

namespace render::test {
namespace {

/// A mower's level and the text size.
struct LabelCase {
    int level;
    bool largeText;
    int framesWithSeveral; ///< at least this many of the frames looked at show several labels
};

class MoneyLabelsRender : public GameRender, public ::testing::WithParamInterface<LabelCase> {
protected:
    MoneyLabelsRender() {
        screenWidth = 720; // a 360 x 640 phone at 2x
        screenHeight = 1280;
    }
};

TEST_P(MoneyLabelsRender, LabelsOfBladesPayingTogetherNeverCoverEachOther) {
    for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
        testGame.store.SetInt(key, GetParam().level);
    testGame.store.SetInt("largeText", GetParam().largeText ? 1 : 0);
    for (const char* hint : {"hintTap", "hintBuy", "hintUpgrade", "hintMerge"})
        testGame.store.SetInt(hint, 1);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("frames 30");
    int seen = 0, together = 0;
    for (int frame = 0; frame < 600; frame += 3) {
        Do("frames 3");
        ASSERT_NO_FATAL_FAILURE(Draw());
        std::vector<ShownText> labels;
        for (ShownText& t : ShownTexts(scene(), view->renderer(), screenWidth, screenHeight, 0.0f))
            if (t.path.find("MoneyLabel") != std::string::npos) labels.push_back(std::move(t));
        seen += static_cast<int>(labels.size());
        if (labels.size() > 1) ++together;
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                ASSERT_FALSE(Overlap(labels[i].box, labels[j].box))
                    << "frame " << frame << ": \"" << labels[i].label->text() << "\" and \""
                    << labels[j].label->text() << "\" " << labels[i].box << " " << labels[j].box;
    }
    EXPECT_GT(seen, 50) << "the blades paid all along";
    EXPECT_GE(together, GetParam().framesWithSeveral) << "several labels showed at once";
}

INSTANTIATE_TEST_SUITE_P(Mowers, MoneyLabelsRender,
                         ::testing::Values(LabelCase{2, false, 0}, LabelCase{4, false, 20},
                                           LabelCase{2, true, 0}, LabelCase{4, true, 20}),
                         [](const ::testing::TestParamInfo<LabelCase>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.largeText ? "LargeText" : "Designed");
                         });

} // namespace
} // namespace render::test
