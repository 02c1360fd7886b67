// A desktop window made wide (2340 × 1080), as a player sees it: the game in a centred 3:4 column
// as tall as the window, laid out as a window of the column's size lays it out, calm bars either
// side, and a click landing on what is drawn under it while clicks in the bars do nothing.
#include "tests/e2e/render/GameRenderFixture.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace render::test {
namespace {

constexpr int kWide = 2340;
constexpr int kTall = 1080;
// The column a 2340 × 1080 window shows the game in: 3:4, centred.
constexpr int kColumnX = 765;
constexpr int kColumnWidth = 810;
// The bars' colour: the dark green of the browser page behind its column.
const Rgb kBar{29, 58, 27};

/// The game started off-screen at one window size, with its picture read back after each Draw.
class Window {
public:
    /// "" or why no picture can be made (no off-screen GL context: the test skips).
    std::string Open(int width, int height) {
        if (!_context.Create(width, height)) return "no off-screen GL context: " + _context.error();
        game::SessionOptions options = _game.Options();
        options.screenWidth = width;
        options.screenHeight = height;
        _game.StartSession(options);
        _view = std::make_unique<game::GameView>(_game.sim->session());
        return _view->Init() ? "" : "renderer: " + _view->error();
    }

    void Do(const std::string& lines) { _game.Do(lines); }
    nlohmann::json State() { return nlohmann::json::parse(_game.Do("state")); }
    /// A press and release at window pixel `p` (y up), then a few frames for the game to answer.
    void Click(eng::Vec2 p) {
        eng::PointerInput& input = _game.sim->session().engine().input();
        input.Queue({eng::PointerAction::Down, p, false});
        input.Queue({eng::PointerAction::Up, p, false});
        Do("frames 5");
    }
    /// Where the object at `path` is drawn, by the camera that draws its layer.
    eng::Vec2 ScreenPointOf(const char* path) {
        eng::Scene& scene = _game.sim->session().runtime().scene();
        eng::Object* o = scene.Find(path);
        if (!o) throw std::invalid_argument(std::string("path: no object ") + path);
        for (eng::Camera* c : eng::CameraRegistry::AllByDepth(scene))
            if (c->Sees(*o)) {
                const eng::Vec3 s = c->WorldToScreenPoint(o->transform().position());
                return eng::Vec2(s.x, s.y);
            }
        throw std::invalid_argument(std::string("path: no camera sees ") + path);
    }

    /// One more frame, drawn and read back; with MOWFORGE_RENDER_SHOTS naming a folder, also
    /// written there as `name`.png to look at by eye.
    void Draw(const std::string& name) {
        _game.sim->session().Frame();
        _view->Render(_context);
        ASSERT_TRUE(_view->renderer().ReadPixels(picture.width, picture.height, picture.rgba))
            << _view->error();
        if (const char* dir = std::getenv("MOWFORGE_RENDER_SHOTS")) {
            EXPECT_TRUE(_view->renderer().SaveScreenshot(std::filesystem::path(dir) / (name + ".png")))
                << _view->error();
        }
    }

    Picture picture;

private:
    eng::OffscreenContext _context; // first: destroyed after the renderer's GL objects
    mf::test::TestGame _game;
    std::unique_ptr<game::GameView> _view; // last: let go of before the session it draws
};

bool IsBar(const Rgb& c) {
    return c.DistanceTo(kBar) < 2.0;
}

TEST(WideWindowRender, TheGameShowsInACentredColumnLaidOutAsAWindowOfItsSizeWithCalmBarsBeside) {
    // The same start drawn twice: in a window the size of the column, then in the wide window.
    Picture column;
    {
        Window narrow;
        if (std::string why = narrow.Open(kColumnWidth, kTall); !why.empty()) GTEST_SKIP() << why;
        narrow.Do("run 2");
        ASSERT_NO_FATAL_FAILURE(narrow.Draw("WideWindowColumnAlone"));
        column = narrow.picture;
    }
    Window wide;
    ASSERT_EQ(wide.Open(kWide, kTall), "");
    wide.Do("run 2");
    ASSERT_NO_FATAL_FAILURE(wide.Draw("WideWindow"));
    const Picture& shot = wide.picture;

    // Nothing but the bar colour beside the column, from the top of the window to the bottom.
    const auto bars = [](const Rgb& c) { return IsBar(c); };
    const auto [leftBar, leftPixels] = shot.Count({0, 0, kColumnX - 1, kTall - 1}, bars);
    const auto [rightBar, rightPixels] = shot.Count({kColumnX + kColumnWidth, 0, kWide - 1, kTall - 1}, bars);
    EXPECT_EQ(leftBar, leftPixels) << "the left bar is calm";
    EXPECT_EQ(rightBar, rightPixels) << "the right bar is calm";
    const auto [edgeBar, edgePixels] = shot.Count({kColumnX, 0, kColumnX, kTall - 1}, bars);
    EXPECT_LT(edgeBar, edgePixels / 10) << "the column begins at once: lawn and workshop, not bar";

    // The column is the game as a window of its size shows it, pixel for pixel near enough: the
    // lawn, the mower, the workshop and the money display all laid out for the column.
    int differing = 0;
    for (int y = 0; y < kTall; ++y)
        for (int x = 0; x < kColumnWidth; ++x)
            if (shot.At(kColumnX + x, y).DistanceTo(column.At(x, y)) > 24.0) ++differing;
    EXPECT_LT(differing, kColumnWidth * kTall / 200) << "of " << kColumnWidth * kTall << " pixels";
    // And it is a game, not an empty frame: the lawn above, the workshop's cream below.
    EXPECT_TRUE(shot.Mean({kColumnX, kTall * 3 / 4, kColumnX + kColumnWidth - 1, kTall - 1}).Greenish());
    const Rgb panel = shot.Mean({kColumnX, 10, kColumnX + 40, 40});
    EXPECT_GT(panel.r, 180) << panel;
    EXPECT_GT(panel.g, 160) << panel;
}

TEST(WideWindowRender, AClickLandsOnWhatIsDrawnUnderItAndAClickInTheBarsDoesNothing) {
    Window wide;
    if (std::string why = wide.Open(kWide, kTall); !why.empty()) GTEST_SKIP() << why;
    wide.Do("money 1000");
    wide.Do("frames 20");
    ASSERT_NO_FATAL_FAILURE(wide.Draw("WideWindowClick"));
    const eng::Vec2 button = wide.ScreenPointOf("HUD/BuyButton");
    ASSERT_GT(button.x, kColumnX);
    ASSERT_LT(button.x, kColumnX + kColumnWidth) << "the buy button is drawn in the column";
    const Rgb under = wide.picture.Mean(Around(eng::Vec3(button, 0.0f), 3));
    ASSERT_TRUE(under.Greenish()) << "the green buy button is what the pointer is over: " << under;

    // Clicks in the bars at the button's height, and in the bars' corners: nothing is bought.
    const nlohmann::json before = wide.State();
    for (const eng::Vec2 p : {eng::Vec2(button.x - kColumnWidth, button.y), eng::Vec2(kColumnX - 1, button.y),
                              eng::Vec2(kColumnX + kColumnWidth + 1, button.y), eng::Vec2(0, 0),
                              eng::Vec2(kWide - 1, kTall - 1)}) {
        wide.Click(p);
        const nlohmann::json s = wide.State();
        EXPECT_EQ(s["buyTimes"], before["buyTimes"])
            << "a click at (" << p.x << ", " << p.y << ") bought nothing";
        EXPECT_EQ(s["slots"][0]["partType"], "None");
    }

    wide.Click(button);
    const nlohmann::json s = wide.State();
    EXPECT_EQ(s["buyTimes"].get<int>(), before["buyTimes"].get<int>() + 1)
        << "the click on the drawn button bought";
    EXPECT_NE(s["slots"][0]["partType"], "None");
}

} // namespace
} // namespace render::test
