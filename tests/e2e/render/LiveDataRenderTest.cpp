// A designer's file that does not load, saved while the designer's view runs, is said on screen:
// the line under the goal bar names the file and why, in the view's status colour, and the game
// goes on drawing with the data it had.
#include "apps/common/DesignerView.h"
#include "apps/common/LiveData.h"
#include "tests/common/FileBytes.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TestFolder.h"
#include "tests/e2e/render/GameRenderFixture.h"

#include <fstream>

namespace render::test {
namespace {

// The view's status words: pale yellow.
bool StatusColour(const Rgb& c) {
    return c.r > 225 && c.g > 210 && c.b > 80 && c.b < 180;
}

class LiveDataRender : public GameRender {
protected:
    mf::test::TestFolder folder{"live-data-render"};

    void SetUp() override {
        GameRender::SetUp();
        assets = folder.path() / "assets";
        std::filesystem::copy(mf::test::SourceAssetsDir(), assets, std::filesystem::copy_options::recursive);
    }
    /// The band of the second status line, under the goal bar's first line.
    PixelBox StatusBand() const {
        return {0, screenHeight * 795 / 1000, screenWidth - 1, screenHeight * 826 / 1000};
    }
};

TEST_F(LiveDataRender, AFileThatDoesNotLoadIsSaidUnderTheGoalBar) {
    for (const char* key : {"hintTap", "hintBuy", "hintUpgrade", "hintMerge"})
        testGame.store.SetInt(key, 1);
    StartGame();
    Do("run 2");
    game::DesignerView designer(testGame.sim->session(), *view);
    designer.SetShown(true);
    game::LiveData live(testGame.sim->session());
    EXPECT_EQ(live.Poll(), "");
    Draw();
    const int before = picture.Count(StatusBand(), StatusColour).first;

    std::ofstream(assets / "GameConfig.json") << "{\"earnConfig\": ";
    const std::string line = live.Poll();
    EXPECT_EQ(line.rfind("live data: not loaded (running data kept): GameConfig.json: ", 0), 0u) << line;
    designer.SetStatus(line);
    Draw();
    const int after = picture.Count(StatusBand(), StatusColour).first;
    EXPECT_GT(after, before + 150) << "the line's words: " << before << " pixels before, " << after
                                   << " after";
}

} // namespace
} // namespace render::test
