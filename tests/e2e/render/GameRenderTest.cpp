// What a player sees on the designer's scene, checked on the rendered picture: the lawn, the cut
// stripes behind the mower, the mower itself, and the workshop's slots and buy button with its price.
#include "engine/ui/TextLabel.h"
#include "tests/e2e/render/GameRenderFixture.h"

namespace render::test {
namespace {

class GameRenderDefault : public GameRender {
protected:
    void SetUp() override {
        GameRender::SetUp();
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(StartGame());
    }

    /// Whether screen point `p` is in the part of the picture where only the world shows: above
    /// the workshop, and clear of the money display and of `keepOut` (grown by `margin` pixels).
    bool InOpenWorld(const eng::Vec3& p, const PixelBox& keepOut, int margin) {
        if (p.z <= 0 || !picture.Contains(int(p.x), int(p.y)) || p.y < panelTop + 8) return false;
        auto inside = [&](const PixelBox& b, int m) {
            return p.x >= b.x0 - m && p.x <= b.x1 + m && p.y >= b.y0 - m && p.y <= b.y1 + m;
        };
        return !inside(moneyBox, 8) && !inside(keepOut, margin);
    }
};

TEST_F(GameRenderDefault, TheLawnFillsItsRegionWithGreen) {
    Do("run 1"); // the first picture a player sees: the mower arriving at the field
    ASSERT_NO_FATAL_FAILURE(Draw());
    const ScreenQuad lawnQuad = GroundQuad(Find("Lawn/Surface"));
    const ScreenQuad edgingQuad = GroundQuad(Find("Lawn/Edging"));
    const PixelBox mower = ScreenBounds(Find("Mower/Body"));
    int open = 0, lawn = 0, green = 0;
    Rgb lawnSum, meadowSum;
    int meadow = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) {
            const eng::Vec3 p(x, y, 1);
            if (!InOpenWorld(p, mower, 30)) continue;
            ++open;
            const Rgb c = picture.At(x, y);
            if (lawnQuad.Contains(x, y)) {
                ++lawn;
                green += c.Greenish();
                lawnSum = lawnSum + c;
            } else if (!edgingQuad.Contains(x, y)) {
                ++meadow;
                meadowSum = meadowSum + c;
            }
        }
    // At the start the mower waits before the near edge, so the field fills the upper part of
    // the world view: measured 0.23 of it (the rest is the meadow and the soil edging).
    EXPECT_GT(lawn, open / 6) << lawn << " lawn samples of " << open;
    // Measured 99.6% grass-green (tufts, their shade and the surface); the margin leaves room
    // for a cut effect or a money label drifting over it.
    EXPECT_GT(green, lawn * 95 / 100) << green << " green of " << lawn;
    // The meadow round the field is green too, but a duller one: the lawn must be drawn over it,
    // not merely let it show. Measured: lawn (79, 179, 51), meadow (85, 155, 64), 28 apart.
    ASSERT_GT(meadow, 1000);
    const Rgb lawnMean = lawnSum / lawn, meadowMean = meadowSum / meadow;
    EXPECT_GT(lawnMean.DistanceTo(meadowMean), 14.0) << "lawn " << lawnMean << " meadow " << meadowMean;
}

TEST_F(GameRenderDefault, CutLanesShowTheSurfaceApartFromStandingGrass) {
    Do("run 40"); // a couple of lanes at the start speed
    ASSERT_NO_FATAL_FAILURE(Draw());
    // Sample only tufts deep inside a cut or a standing region, and keep away from the mower, its
    // blades, cut effects and money labels.
    const PixelBox mower = ScreenBounds(Find("Mower/Body"));
    eng::Object& surface = Find("Lawn/Surface");
    const LawnPatches patches = UniformPatches();
    Rgb cutSum, standSum;
    int cutN = 0, standN = 0;
    for (const bool cut : {true, false}) {
        Rgb& sum = cut ? cutSum : standSum;
        int& n = cut ? cutN : standN;
        for (const eng::Vec3& p : cut ? patches.cut : patches.standing) {
            const eng::Vec3 s = Project(surface, p);
            if (!InOpenWorld(s, mower, 60)) continue;
            sum = sum + picture.Mean(Around(s, 3));
            ++n;
        }
    }
    // On this run 288 cut and 375 standing tufts qualify; 50 is plenty for a mean.
    ASSERT_GT(cutN, 50) << "cut lanes in view";
    ASSERT_GT(standN, 50) << "standing grass in view";
    const Rgb cutMean = cutSum / cutN, standMean = standSum / standN;
    // Measured: cut (83, 198, 50), where the lit lawn surface shows; standing (71, 157, 50),
    // the tufts' shaded cones over it: 43 apart. Half of that is still a stripe anyone sees.
    EXPECT_TRUE(cutMean.Greenish()) << cutMean;
    EXPECT_TRUE(standMean.Greenish()) << standMean;
    EXPECT_GT(cutMean.DistanceTo(standMean), 20.0) << "cut " << cutMean << " standing " << standMean;
}

TEST_F(GameRenderDefault, TheMowerStandsOutFromTheLawnAroundIt) {
    Do("run 40"); // out on the field, grass all round
    ASSERT_NO_FATAL_FAILURE(Draw());
    const PixelBox body = picture.Clip(ScreenBounds(Find("Mower/Body")));
    ASSERT_FALSE(body.empty());
    // The lawn just round the mower: four strips beside its screen box.
    const int w = body.x1 - body.x0, h = body.y1 - body.y0;
    Rgb around;
    for (const PixelBox& strip : {PixelBox{body.x0 - 40, body.y0, body.x0 - 20, body.y1},
                                  PixelBox{body.x1 + 20, body.y0, body.x1 + 40, body.y1},
                                  PixelBox{body.x0, body.y0 - 40, body.x1, body.y0 - 20},
                                  PixelBox{body.x0, body.y1 + 20, body.x1, body.y1 + 40}})
        around = around + picture.Mean(strip);
    around = around / 4;
    // The middle of the box (its corners are lawn: the box bounds a perspective view).
    const PixelBox core{body.x0 + w / 4, body.y0 + h / 4, body.x1 - w / 4, body.y1 - h / 4};
    const auto [far, n] = picture.Count(core, [&](const Rgb& c) { return c.DistanceTo(around) > 80; });
    const auto [red, m] = picture.Count(core, [](const Rgb& c) { return c.r > c.g + 80 && c.r > c.b + 80; });
    // Measured: every core pixel is more than 80 from the lawn round it (89, 186, 60), and 56%
    // of them are the body's red; half and a quarter leave room for a label or blade passing over.
    EXPECT_TRUE(around.Greenish()) << around;
    EXPECT_GT(far, n / 2) << "pixels of the mower unlike the lawn round it";
    EXPECT_GT(red, m / 4) << "its red body";
}

TEST_F(GameRenderDefault, TheWorkshopShowsItsSlotsAndAReadablePrice) {
    Do("run 1");
    ASSERT_NO_FATAL_FAILURE(Draw());
    // The panel's flat unlit colours, exactly as the scene gives them.
    const Rgb frame{168, 122, 77}, well{250, 240, 214};
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        eng::Object& frameObject =
            Find(("MainCamera/UI/WorkshopPanel/Slot_" + std::to_string(i) + "/Frame").c_str());
        const eng::Aabb box = frameObject.GetComponent<eng::Renderer>()->localBounds();
        // The frame's face seen by the interface camera; its brown border is the rim the well
        // (0.04 narrower and lower) leaves round it: 0.02 units, 5 pixels here.
        const float front = box.min.z;
        const eng::Vec3 centre = ProjectLocal(frameObject, {0, 0, front});
        ASSERT_TRUE(picture.Contains(int(centre.x), int(centre.y))) << "slot on screen";
        // Walk across each rim, from 3 pixels outside the frame's edge to 8 inside, counting
        // frame-coloured pixels: the rims measure 4 to 7 pixels (the well sits a pixel or two
        // off-centre from the parallax between their faces); 3 proves the border is drawn.
        const eng::Vec3 edges[4] = {ProjectLocal(frameObject, {box.min.x, 0, front}),
                                    ProjectLocal(frameObject, {box.max.x, 0, front}),
                                    ProjectLocal(frameObject, {0, box.min.y, front}),
                                    ProjectLocal(frameObject, {0, box.max.y, front})};
        for (const eng::Vec3& e : edges) {
            const int ex = int(std::lround(e.x)), ey = int(std::lround(e.y));
            const int dx = e.x < centre.x - 1 ? 1 : e.x > centre.x + 1 ? -1 : 0; // inwards
            const int dy = e.y < centre.y - 1 ? 1 : e.y > centre.y + 1 ? -1 : 0;
            int onFrame = 0;
            for (int k = -3; k <= 8; ++k) {
                const int x = ex + k * dx, y = ey + k * dy;
                // Unlit flat colours come out exact; 12 allows for a blended edge pixel.
                if (picture.Contains(x, y) && picture.At(x, y).DistanceTo(frame) < 12) ++onFrame;
            }
            EXPECT_GE(onFrame, 3) << "frame rim at " << ex << "," << ey;
        }
        const Rgb inside = picture.Mean(Around(centre, 10));
        EXPECT_LT(inside.DistanceTo(well), 12.0) << "empty well " << inside;
    }

    eng::Object& price = Find("HUD/BuyButton/Price");
    const std::string text = price.GetComponent<eng::TextLabel>()->text();
    ASSERT_FALSE(text.empty()) << "the price label has its text";
    const PixelBox button = picture.Clip(ScreenBounds(Find("HUD/BuyButton")));
    const eng::Vec3 at = Project(price);
    ASSERT_TRUE(at.x > button.x0 && at.x < button.x1 && at.y > button.y0 && at.y < button.y1)
        << "the label sits on the button";
    // The label's band on the button: its glyphs are white on the button's grey or green.
    const PixelBox band = picture.Clip({button.x0 + 4, int(at.y) - 20, button.x1 - 4, int(at.y) + 20});
    std::vector<int> columns;
    int white = 0;
    for (int x = band.x0; x <= band.x1; ++x) {
        int inColumn = 0;
        for (int y = band.y0; y <= band.y1; ++y) {
            const Rgb c = picture.At(x, y);
            inColumn += std::min({c.r, c.g, c.b}) > 225;
        }
        white += inColumn;
        if (inColumn > 0) columns.push_back(x);
    }
    ASSERT_FALSE(columns.empty()) << "no glyph pixels on the buy button";
    const auto [coin, bandPixels] =
        picture.Count(band, [](const Rgb& c) { return c.r > 200 && c.g > 140 && c.b < 110; });
    // Measured on "<coin>23$" at this size: 187 white pixels in 33 columns spanning 41 pixels,
    // and 412 coin-yellow ones. Half of each still means three glyphs and the coin are drawn;
    // a cap on the white share tells glyphs from a button that turned white.
    EXPECT_GT(white, 90);
    EXPECT_LT(white, bandPixels / 4) << "the button's own colour fills the band round the glyphs";
    EXPECT_GE(columns.size(), 16u);
    EXPECT_GE(columns.back() - columns.front(), 20) << "glyphs side by side";
    EXPECT_GT(coin, 150) << "the coin before the price";
}

} // namespace
} // namespace render::test
