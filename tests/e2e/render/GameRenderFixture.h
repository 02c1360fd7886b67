// The designer's real scene rendered off-screen the way a phone shows it (540 × 1170, GLES 3 on
// Mesa's surfaceless EGL), with helpers that find where a world or interface object lands in the
// picture and read its colours. Tests skip when no off-screen context can be made.
#pragma once

#include "apps/common/GameView.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Object.h"
#include "engine/platform/headless/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace render::test {

/// A mean colour, 0..255 per channel.
struct Rgb {
    double r = 0, g = 0, b = 0;
    double DistanceTo(const Rgb& o) const {
        return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
    }
    /// Plainly grass-coloured: green leads red and blue.
    bool Greenish() const { return g > r + 10 && g > b + 10; }
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator/(double n) const { return {r / n, g / n, b / n}; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << std::lround(c.r) << ", " << std::lround(c.g) << ", " << std::lround(c.b) << ")";
}

/// An axis-aligned box of screen pixels, x right and y up from the bottom-left, ends included.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
};

/// A convex quad of screen points (a ground rectangle seen in perspective).
struct ScreenQuad {
    std::array<eng::Vec3, 4> corners;
    bool Contains(double x, double y) const {
        int sign = 0;
        for (int i = 0; i < 4; ++i) {
            const eng::Vec3 &a = corners[i], &c = corners[(i + 1) % 4];
            const int s = (c.x - a.x) * (y - a.y) - (c.y - a.y) * (x - a.x) > 0 ? 1 : -1;
            if (sign != 0 && s != sign) return false;
            sign = s;
        }
        return true;
    }
};

/// A rendered frame read back from the renderer, addressed in screen pixels (y up).
class Picture {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; ///< top row first, as ReadPixels gives it

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    /// The pixel at screen (x, y): ReadPixels stores the top row first, the screen counts from the bottom.
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
        return {double(rgba[i]), double(rgba[i + 1]), double(rgba[i + 2])};
    }
    PixelBox Clip(PixelBox b) const {
        b.x0 = std::max(b.x0, 0);
        b.y0 = std::max(b.y0, 0);
        b.x1 = std::min(b.x1, width - 1);
        b.y1 = std::min(b.y1, height - 1);
        return b;
    }
    Rgb Mean(PixelBox b) const {
        b = Clip(b);
        Rgb sum;
        int n = 0;
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x) {
                const Rgb c = At(x, y);
                sum.r += c.r;
                sum.g += c.g;
                sum.b += c.b;
                ++n;
            }
        if (n > 0) sum = {sum.r / n, sum.g / n, sum.b / n};
        return sum;
    }
    /// How many pixels of `b` satisfy `pred`, and how many there are.
    template <typename Pred> std::pair<int, int> Count(PixelBox b, Pred pred) const {
        b = Clip(b);
        int hit = 0, n = 0;
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x) {
                ++n;
                if (pred(At(x, y))) ++hit;
            }
        return {hit, n};
    }
};

/// A box of half-size `half` pixels around a screen point.
inline PixelBox Around(const eng::Vec3& screen, int half) {
    const int x = static_cast<int>(std::lround(screen.x)), y = static_cast<int>(std::lround(screen.y));
    return {x - half, y - half, x + half, y + half};
}

class GameRender : public ::testing::Test {
protected:
    static constexpr int kWidth = 540; // a phone's portrait picture at half resolution
    static constexpr int kHeight = 1170;
    /// The picture's size; a test of another phone sets it in its constructor.
    int screenWidth = kWidth;
    int screenHeight = kHeight;

    void SetUp() override {
        if (!context.Create(screenWidth, screenHeight))
            GTEST_SKIP() << "no off-screen GL context: " << context.error();
    }

    /// Starts the game on the designer's scene (optionally with another lawn size) and its view;
    /// a game already running is ended first.
    void StartGame(std::optional<eng::Vec2> lawnArea = {}) {
        view.reset();
        game::SessionOptions options = testGame.Options();
        options.lawnArea = lawnArea;
        options.screenWidth = screenWidth;
        options.screenHeight = screenHeight;
        testGame.StartSession(options);
        view = std::make_unique<game::GameView>(testGame.sim->session());
        ASSERT_TRUE(view->Init()) << view->error();
    }

    /// Runs script lines ("run 40", "frames 1", …).
    void Do(const std::string& lines) { testGame.Do(lines); }

    /// Runs one more frame, renders it and reads it back. With MOWFORGE_RENDER_SHOTS naming a
    /// folder the picture is also written there as <test name>.png, to look at by eye (a
    /// parameterised test's "/" written as "_", so its picture lands in that folder too).
    void Draw() {
        testGame.sim->session().Frame();
        view->Render(context);
        ASSERT_TRUE(view->renderer().ReadPixels(picture.width, picture.height, picture.rgba))
            << view->error();
        ASSERT_EQ(picture.width, screenWidth);
        ASSERT_EQ(picture.height, screenHeight);
        if (const char* dir = std::getenv("MOWFORGE_RENDER_SHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = info->name();
            std::replace(name.begin(), name.end(), '/', '_');
            const std::filesystem::path png = std::filesystem::path(dir) / (name + ".png");
            EXPECT_TRUE(view->renderer().SaveScreenshot(png)) << view->error();
        }
        panelTop = ScreenBounds(Find("MainCamera/UI/WorkshopPanel/TopEdge")).y1;
        moneyBox = ScreenBounds(Find("HUD/Money"));
    }

    eng::Scene& scene() { return testGame.sim->session().runtime().scene(); }
    eng::Object& Find(const char* path) {
        eng::Object* o = scene().Find(path);
        if (!o) throw std::invalid_argument(std::string("path: no object ") + path);
        return *o;
    }

    /// The camera that draws `o`: the first in drawing order whose culling mask has its layer.
    eng::Camera& CameraFor(const eng::Object& o) {
        for (eng::Camera* c : eng::CameraRegistry::AllByDepth(scene()))
            if (c->Sees(o)) return *c;
        throw std::invalid_argument("o: no camera sees layer " + std::to_string(o.layer()) + " of " +
                                    o.name());
    }
    /// Where the world point `world` of `o`'s layer lands on screen (z: depth in front of the camera).
    eng::Vec3 Project(const eng::Object& o, const eng::Vec3& world) {
        return CameraFor(o).WorldToScreenPoint(world);
    }
    eng::Vec3 Project(const eng::Object& o) { return Project(o, o.transform().position()); }

    /// The screen box of every renderer at and below `o`, projected by the camera that sees `o`.
    PixelBox ScreenBounds(const eng::Object& o) {
        eng::Camera& cam = CameraFor(o);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (eng::Renderer* r : o.GetComponentsInChildren<eng::Renderer>()) {
            if (!r->isActiveAndEnabled()) continue;
            const eng::Aabb b = r->bounds();
            for (int i = 0; i < 8; ++i) {
                const eng::Vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                       (i & 4) ? b.max.z : b.min.z};
                const eng::Vec3 s = cam.WorldToScreenPoint(corner);
                x0 = std::min(x0, s.x);
                y0 = std::min(y0, s.y);
                x1 = std::max(x1, s.x);
                y1 = std::max(y1, s.y);
            }
        }
        return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
    }

    /// Where the point `local` of `o`'s own space lands on screen.
    eng::Vec3 ProjectLocal(const eng::Object& o, const eng::Vec3& local) {
        return Project(o, eng::TransformPoint(o.transform().localToWorldMatrix(), local));
    }

    /// The ground rectangle under `o`'s renderer (its bounds at y = 0), projected. Every corner
    /// must lie in front of the camera, else a quad would not be what the player sees.
    ScreenQuad GroundQuad(const eng::Object& o) {
        const eng::Aabb b = o.GetComponent<eng::Renderer>()->bounds();
        ScreenQuad q{{Project(o, {b.min.x, 0, b.min.z}), Project(o, {b.max.x, 0, b.min.z}),
                      Project(o, {b.max.x, 0, b.max.z}), Project(o, {b.min.x, 0, b.max.z})}};
        for (const eng::Vec3& c : q.corners)
            EXPECT_GT(c.z, 0.0f) << o.name() << " lies in front of the camera";
        return q;
    }

    eng::OffscreenContext context; // first: destroyed last, after the renderer's GL objects
    mf::test::TestGame testGame;   ///< its `store` is filled before StartGame, as a save would be
    std::unique_ptr<game::GameView> view;
    Picture picture;
    int panelTop = 0;  ///< screen height of the workshop's top edge, as drawn: the world shows above it
    PixelBox moneyBox; ///< the money display, as drawn
};

} // namespace render::test
