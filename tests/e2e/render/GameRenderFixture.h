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
#include "engine/ui/TextLabel.h"
#include "game/lawn/GrassCtr.h"
#include "game/mower/DaoPianCtr.h"
#include "game/run/GrassManager.h"
#include "tests/support/TestGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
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

/// Whether two boxes share any pixel row and column (touching edges do not count).
inline bool Overlap(const PixelBox& a, const PixelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
/// Whether `inner` lies wholly inside `outer`.
inline bool Within(const PixelBox& inner, const PixelBox& outer) {
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 && inner.y1 <= outer.y1;
}
inline std::ostream& operator<<(std::ostream& os, const PixelBox& b) {
    return os << "[" << b.x0 << "," << b.y0 << " .. " << b.x1 << "," << b.y1 << "]";
}

/// The pixel box round screen points added one by one; empty before the first.
struct ScreenExtent {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(const eng::Vec3& s) {
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    PixelBox Box() const {
        return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
    }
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
    /// Another assets folder to play (a copy a test changes); empty: the source tree's.
    std::filesystem::path assets;

    void SetUp() override {
        if (!context.Create(screenWidth, screenHeight))
            GTEST_SKIP() << "no off-screen GL context: " << context.error();
    }

    /// Starts the game on the designer's scene (optionally with another lawn size) and its view;
    /// a game already running is ended first.
    void StartGame(std::optional<eng::Vec2> lawnArea = {}) {
        view.reset();
        game::SessionOptions options = testGame.Options();
        if (!assets.empty()) options.assets = assets;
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

    /// With MOWFORGE_RENDER_SHOTS naming a folder, the picture drawn last as <name>.png there
    /// (for a test that keeps more than its last picture).
    void Shot(const std::string& name) {
        const char* dir = std::getenv("MOWFORGE_RENDER_SHOTS");
        if (!dir) return;
        EXPECT_TRUE(view->renderer().SaveScreenshot(std::filesystem::path(dir) / (name + ".png")))
            << view->error();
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
        ScreenExtent extent;
        for (eng::Renderer* r : o.GetComponentsInChildren<eng::Renderer>()) {
            if (!r->isActiveAndEnabled()) continue;
            const eng::Aabb b = r->bounds();
            for (int i = 0; i < 8; ++i) {
                const eng::Vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                       (i & 4) ? b.max.z : b.min.z};
                extent.Add(cam.WorldToScreenPoint(corner));
            }
        }
        return extent.Box();
    }

    /// The screen box of the words of the first interface text label on or below `o`, as the
    /// renderer lays them out (its measured block placed by the label's alignment); empty when
    /// there is none, it has no words or no font loaded.
    PixelBox WordsBox(const eng::Object& o) {
        const auto* label = o.GetComponentInChildren<eng::TextLabel>(true);
        if (!label || label->text().empty()) return {};
        const eng::Vec2 size = view->renderer().MeasureText(*label);
        if (size.x <= 0.0f || size.y <= 0.0f) return {};
        const float left = label->alignment == eng::TextAlignment::Left    ? 0.0f
                           : label->alignment == eng::TextAlignment::Right ? -size.x
                                                                           : -size.x * 0.5f;
        const float top = label->verticalAlignment == eng::TextVerticalAlignment::Top      ? 0.0f
                          : label->verticalAlignment == eng::TextVerticalAlignment::Bottom ? size.y
                                                                                           : size.y * 0.5f;
        ScreenExtent extent;
        for (const eng::Vec2 corner : {eng::Vec2(left, top), eng::Vec2(left + size.x, top),
                                       eng::Vec2(left, top - size.y), eng::Vec2(left + size.x, top - size.y)})
            extent.Add(ProjectLocal(label->object(), eng::Vec3(corner, 0.0f)));
        return extent.Box();
    }
    /// The ground points (y = 0) of the tufts deep inside a cut or a standing region of the lawn:
    /// every tuft two cells each way is of the same kind, so a lane's ragged edge never counts on
    /// the wrong side.
    struct LawnPatches {
        std::vector<eng::Vec3> cut, standing;
    };
    LawnPatches UniformPatches() {
        auto* grass = game::GrassManager::Instance();
        if (!grass) throw std::logic_error("UniformPatches: the scene has no grass field");
        const eng::Vec3 origin = grass->transform().position();
        const float spacing = grass->offset;
        const auto cell = [&](const eng::Vec3& p) {
            return std::pair{std::lround((p.x - origin.x) / spacing),
                             std::lround((p.z - origin.z) / spacing)};
        };
        // Each cell's tufts: bit 1 when one is cut, bit 2 when one stands.
        std::map<std::pair<long, long>, int> cells;
        std::vector<std::pair<eng::Vec3, bool>> tufts;
        for (eng::Transform* t : grass->transform().children()) {
            auto* tuft = t->object().GetComponent<game::GrassCtr>();
            if (!tuft || !tuft->model) continue;
            const bool cut = !tuft->model->activeSelf();
            cells[cell(t->position())] |= cut ? 1 : 2;
            tufts.push_back({t->position(), cut});
        }
        LawnPatches patches;
        for (const auto& [p, cut] : tufts) {
            const auto [i, j] = cell(p);
            bool uniform = true;
            for (long di = -2; di <= 2 && uniform; ++di)
                for (long dj = -2; dj <= 2 && uniform; ++dj) {
                    auto it = cells.find({i + di, j + dj});
                    uniform = it != cells.end() && it->second == (cut ? 1 : 2);
                }
            if (uniform) (cut ? patches.cut : patches.standing).push_back({p.x, 0.0f, p.z});
        }
        return patches;
    }

    /// The screen boxes of the mower's body and of every blade mount shown now.
    std::vector<PixelBox> MowerBoxes() {
        std::vector<PixelBox> boxes{ScreenBounds(Find("Mower/Body"))};
        for (game::DaoPianCtr* mount : scene().FindObjectsOfType<game::DaoPianCtr>())
            if (mount->isActiveAndEnabled()) boxes.push_back(ScreenBounds(mount->object()));
        return boxes;
    }

    /// The whole picture as a box.
    PixelBox Screen() const { return {0, 0, screenWidth - 1, screenHeight - 1}; }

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
