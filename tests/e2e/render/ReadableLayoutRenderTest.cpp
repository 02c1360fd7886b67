// Every screen a player meets, on the smallest and a large phone and a 1440 x 3120 screen: every
// text is set at 12 CSS pixels or more and every touch target is at least 44 x 44 CSS pixels
// (CSS pixels: the picture's pixels over the phone's pixel ratio); at the designed size and with
// the player's large text every label stays on its plate and on the screen; and the fifteen
// slots stand five to a row on the screen. MOWFORGE_PRINT_SIZES=1 prints the smallest text and
// target per phone.
#include "engine/ui/TextLabel.h"
#include "tests/e2e/render/ScreenAudit.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace render::test {
namespace {

// A 360 x 640 phone at 2x, a Pixel 7 (412 x 915 at 2.625) and a 1440 x 3120 phone at 3.5.
constexpr PhoneProfile kPhones[] = {
    {"small", 720, 1280, 2.0}, {"pixel7", 1082, 2402, 2.625}, {"large", 1440, 3120, 3.5}};

const StoredInts kLevel2 = AllPartsAt(2);
const StoredInts kLevel4 = AllPartsAt(4);

const GameScreen kScreens[] = {
    {"FreshStart", {}, "frames 10"},
    {"WorkshopFullAndEarning", kLevel2, "fill-all 3\nrun 2"},
    {"LevelOnesInTheGrid", {}, "fill-line 0 blade\nfill-line 1 engine\nfill-line 2 tyre\nframes 4"},
    {"RefusedDrop", kLevel2, "money 1000\nbuy\nframes 2\ndrag 0 lawn\nframes 4"},
    {"Settings", {}, "settings-open\nframes 2"},
    {"AllMax", kLevel4, "frames 10"},
    {"SpeedBoost", {{"lunzi", 1}}, "level tyre 2\nframes 20"},
};

constexpr double kSmallestText = 12.0;   // CSS pixels
constexpr double kSmallestTarget = 44.0; // CSS pixels a side

class ReadableLayoutRender : public GameRender, public ::testing::WithParamInterface<PhoneProfile> {
protected:
    ReadableLayoutRender() {
        screenWidth = GetParam().width;
        screenHeight = GetParam().height;
    }
    double Css(double pixels) const { return pixels / GetParam().pixelRatio; }
    static double Width(const PixelBox& b) { return b.x1 - b.x0 + 1; }
    static double Height(const PixelBox& b) { return b.y1 - b.y0 + 1; }

    void Show(const GameScreen& s, bool largeText = false) {
        testGame.store.Clear(); // each screen from a fresh store
        testGame.store.SetInt("largeText", largeText ? 1 : 0);
        for (const auto& [key, value] : s.store)
            testGame.store.SetInt(key, value);
        ASSERT_NO_FATAL_FAILURE(StartGame());
        Do(s.lines);
        ASSERT_NO_FATAL_FAILURE(Draw());
    }
    std::vector<ShownText> Texts() {
        return ShownTexts(scene(), view->renderer(), screenWidth, screenHeight, 0.0f);
    }
    /// The plate a text is written on: going up from the label's object, the first that has a drawn
    /// renderer of its own under the words' middle, or else the smallest drawn renderer of one of its
    /// children under it (a backdrop, a card). Nothing for words written on no plate.
    std::optional<PixelBox> PlateUnder(const ShownText& t) {
        const double mx = 0.5 * (t.box.x0 + t.box.x1), my = 0.5 * (t.box.y0 + t.box.y1);
        const auto under = [&](const eng::Renderer* r) -> std::optional<PixelBox> {
            if (!r || !r->IsDrawn()) return std::nullopt;
            const PixelBox b = DrawnBox(*r, CameraFor(r->object()));
            if (mx < b.x0 || mx > b.x1 || my < b.y0 || my > b.y1) return std::nullopt;
            return b;
        };
        for (const eng::Transform* at = &t.label->transform(); at; at = at->parent()) {
            if (auto own = under(at->object().GetComponent<eng::Renderer>())) return own;
            std::optional<PixelBox> smallest;
            for (const eng::Transform* child : at->children()) {
                const auto b = under(child->object().GetComponent<eng::Renderer>());
                if (b && (!smallest || Width(*b) * Height(*b) < Width(*smallest) * Height(*smallest)))
                    smallest = b;
            }
            if (smallest) return smallest;
        }
        return std::nullopt;
    }
    std::vector<ShownTarget> Targets() {
        return ShownTargets(scene(), screenWidth, screenHeight,
                            [this](const eng::Object& o) -> eng::Camera& { return CameraFor(o); });
    }
};

TEST_P(ReadableLayoutRender, EveryTextAndTargetOfEveryScreenIsLargeEnough) {
    double smallestText = 1e9, smallestTarget = 1e9;
    std::string smallestTextAt, smallestTargetAt;
    for (const GameScreen& s : kScreens) {
        SCOPED_TRACE(s.name);
        ASSERT_NO_FATAL_FAILURE(Show(s));
        const std::vector<ShownText> texts = Texts();
        EXPECT_FALSE(texts.empty());
        for (const ShownText& t : texts) {
            const double css = Css(t.fontPixels);
            EXPECT_GE(css, kSmallestText) << t.path << " \"" << t.label->text() << "\"";
            if (css < smallestText) smallestText = css, smallestTextAt = std::string(s.name) + " " + t.path;
        }
        const std::vector<ShownTarget> targets = Targets();
        EXPECT_FALSE(targets.empty());
        for (const ShownTarget& t : targets) {
            const double side = Css(std::min(Width(t.box), Height(t.box)));
            EXPECT_GE(Css(Width(t.box)), kSmallestTarget) << t.path << " wide";
            EXPECT_GE(Css(Height(t.box)), kSmallestTarget) << t.path << " high";
            if (side < smallestTarget)
                smallestTarget = side, smallestTargetAt = std::string(s.name) + " " + t.path;
        }
    }
    if (std::getenv("MOWFORGE_PRINT_SIZES"))
        std::printf("%s: smallest text %.1f CSS px (%s), smallest target side %.1f CSS px (%s)\n",
                    GetParam().name, smallestText, smallestTextAt.c_str(), smallestTarget,
                    smallestTargetAt.c_str());
}

TEST_P(ReadableLayoutRender, AtBothTextSizesEveryLabelStaysInItsPlateAndOnTheScreen) {
    for (const bool large : {false, true})
        for (const GameScreen& s : kScreens) {
            SCOPED_TRACE(std::string(s.name) + (large ? " with large text" : ""));
            ASSERT_NO_FATAL_FAILURE(Show(s, large));
            for (const ShownText& t : Texts()) {
                SCOPED_TRACE(t.path + " \"" + t.label->text() + "\"");
                const bool interfaceText = dynamic_cast<const eng::TextLabel*>(t.label) != nullptr;
                if (interfaceText) {
                    EXPECT_GE(t.box.x0, 0);
                    EXPECT_GE(t.box.y0, 0);
                    EXPECT_LT(t.box.x1, screenWidth);
                    EXPECT_LT(t.box.y1, screenHeight);
                }
                if (const std::optional<PixelBox> plate = PlateUnder(t)) {
                    EXPECT_GE(t.box.x0, plate->x0 - 1) << "the words run off their plate's left";
                    EXPECT_LE(t.box.x1, plate->x1 + 1) << "the words run off their plate's right";
                    EXPECT_GE(t.box.y0, plate->y0 - 1) << "the words run off their plate's foot";
                    EXPECT_LE(t.box.y1, plate->y1 + 1) << "the words run off their plate's top";
                }
            }
        }
}

TEST_P(ReadableLayoutRender, TheFifteenSlotsStandFiveToARowOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(Show(kScreens[0]));
    std::vector<PixelBox> slots;
    for (int i = 1; i <= 15; ++i) {
        const std::string path = "MainCamera/UI/WorkshopPanel/Slot_" + std::to_string(i);
        eng::Object& slot = Find(path.c_str());
        slots.push_back(HitBoxOnScreen(slot, CameraFor(slot)));
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            SCOPED_TRACE("slot " + std::to_string(row * 5 + col + 1));
            const PixelBox& b = slots[row * 5 + col];
            EXPECT_GE(b.x0, 0);
            EXPECT_LT(b.x1, screenWidth);
            if (col > 0) {
                const PixelBox& left = slots[row * 5 + col - 1];
                EXPECT_GT(b.x0, left.x1) << "beside the slot on its left";
                EXPECT_NEAR(b.y0, left.y0, 1) << "in the same row";
            }
            if (row > 0) {
                EXPECT_LT(b.y1, slots[(row - 1) * 5 + col].y0) << "below the row above";
            }
        }
}

std::string PhoneName(const ::testing::TestParamInfo<PhoneProfile>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Phones, ReadableLayoutRender, ::testing::ValuesIn(kPhones), PhoneName);

} // namespace
} // namespace render::test
