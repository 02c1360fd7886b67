/*
 * Checks text on its way from a font file to pixels on the frame. The first tests need no GL: a
 * FontAtlas loads the font, a TextMesher turns a TextLabel into vertices, six for each quad, and
 * the tests count quads or read positions and colours from the vertices. They clear the shared
 * vertex list before each Append, so it holds one text at a time. The last tests use the GL
 * fixture, draw labels through the renderer and count the pixels that differ from the background
 * or look gold.
 */
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/SpriteSheet.h"
#include "engine/render/gl/TextMesher.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLabel3D.h"
#include "GlTestFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace eng::test {
namespace {

// The system path is returned without a look at whether the file is there, so a caller that needs
// the font must check for itself.
std::string FontPath() {
    // The build's copy first (the one the game ships), the system's otherwise.
    if (const char* bin = std::getenv("MOWFORGE_BINARY_DIR")) {
        const auto p = std::filesystem::path(bin) / "assets/fonts/DejaVuSans.ttf";
        if (std::filesystem::exists(p)) return p.string();
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// ---- Layout without GL ----------------------------------------------------------------------

class TextMesherTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(FontPath())) GTEST_SKIP() << "no DejaVu Sans (fonts-dejavu-core)";
        ASSERT_TRUE(font.Load(FontPath(), 32.0f)) << font.error();
        label = &rt.scene().Create("Label").AddComponent<TextLabel>();
        label->fontSize = 32.0f;
    }
    // Returns the number of quads and leaves their vertices in `out` for the caller. The identity
    // matrix and a scale of 1 keep positions relative to the label's anchor.
    int Quads(const std::string& text) {
        label->SetText(text);
        out.clear();
        return mesher.Append(*label, Mat4(1.0f), 1.0f, out);
    }
    Runtime rt;
    FontAtlas font;
    SpriteSheet sprites = SpriteSheet::MakeDefault();
    // Built from `font` and `sprites`, and members are made in the order they are declared, so
    // both must stay above this line. The font itself is loaded later, in SetUp.
    TextMesher mesher{font, sprites};
    TextLabel* label = nullptr;
    std::vector<TextVertex> out;
};

TEST_F(TextMesherTest, AtlasHoldsAsciiAndLatin1ButNotCjk) {
    EXPECT_NE(font.Find('A'), nullptr);
    EXPECT_NE(font.Find('$'), nullptr);
    EXPECT_NE(font.Find(0xD7), nullptr); // ×
    EXPECT_EQ(font.Find(0x91D1), nullptr);
    // Both are measured upwards from the baseline, so the part below it comes out negative.
    EXPECT_GT(font.ascent(), 0.0f);
    EXPECT_LT(font.descent(), 0.0f);
}

TEST_F(TextMesherTest, TheEmSquareIsDejaVuSansOwnShareOfAscentToDescent) {
    // DejaVu Sans: 2048 units to the em, ascent 1901, descent 483.
    EXPECT_NEAR(font.emHeight(), 32.0f * 2048.0f / (1901.0f + 483.0f), 0.01f);
}

struct QuadCase {
    const char* text;
    int quads;
};

class TextQuadsTest : public TextMesherTest, public ::testing::WithParamInterface<QuadCase> {};

TEST_P(TextQuadsTest, OneQuadPerVisibleGlyphOrSprite) {
    EXPECT_EQ(Quads(GetParam().text), GetParam().quads);
    // A quad is two triangles that share no vertices, hence six for each.
    EXPECT_EQ(out.size(), static_cast<size_t>(GetParam().quads) * 6);
}

// Tags, spaces and line breaks make no quad, and a known sprite makes one. A sprite index or name
// the sheet does not have is dropped, so only the x beside it counts. Bytes that are not valid
// UTF-8 are dropped too, and the letters next to them are kept.
INSTANTIATE_TEST_SUITE_P(Texts, TextQuadsTest,
                         ::testing::Values(QuadCase{"123$", 4}, QuadCase{"a b", 2}, QuadCase{"", 0},
                                           QuadCase{"<color=#FF0000>12</color>3", 3},
                                           QuadCase{"<sprite name=\"SetIcon\">23$", 4},
                                           QuadCase{"<sprite index=1>x<sprite index=99>", 2},
                                           QuadCase{"<sprite name=\"nope\">x", 1},
                                           QuadCase{"\xE9\x87\x91\xE5\xB8\x81x", 1}, // CJK skipped
                                           QuadCase{"ab\xC3", 2},                    // cut UTF-8
                                           QuadCase{"\xFF\xFEz", 1}, QuadCase{"a\nb", 2}));

TEST_F(TextMesherTest, AlignmentPlacesTheTextAroundTheAnchor) {
    const auto bounds = [&] {
        Vec2 lo(1e9f), hi(-1e9f);
        for (const TextVertex& v : out)
            lo = glm::min(lo, Vec2(v.position)), hi = glm::max(hi, Vec2(v.position));
        return std::pair{lo, hi};
    };
    label->alignment = TextAlignment::Center;
    label->verticalAlignment = TextVerticalAlignment::Middle;
    Quads("HHHH");
    auto [lo, hi] = bounds();
    // Text centred on the anchor has opposite edges, such as -40 and 40, so their sum is near
    // zero. The vertical limit is wider because an H has nothing below the baseline and need not
    // sit in the middle of its line.
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 3.0f);
    EXPECT_NEAR(lo.y + hi.y, 0.0f, 12.0f);
    label->alignment = TextAlignment::Left;
    label->verticalAlignment = TextVerticalAlignment::Bottom;
    Quads("HHHH");
    std::tie(lo, hi) = bounds();
    EXPECT_GE(lo.x, 0.0f);
    EXPECT_GE(lo.y, 0.0f);
    label->alignment = TextAlignment::Right;
    label->verticalAlignment = TextVerticalAlignment::Top;
    Quads("HHHH");
    std::tie(lo, hi) = bounds();
    EXPECT_LE(hi.x, 0.5f);
    EXPECT_LE(hi.y, 0.5f);
}

// A label's maxWidth: a text wider than it is drawn smaller as a whole (text scale included),
// one that fits is drawn as it is, and 0 lets any width through.
TEST_F(TextMesherTest, AWideTextIsDrawnSmallerToItsMaxWidthAndANarrowOneAsItIs) {
    // Lays the text out and returns how far its vertices spread in x. On the way it checks that
    // Measure agrees, so each call below tests both.
    const auto width = [&](const char* text, float maxWidth, float unitsPerFontPixel) {
        label->maxWidth = maxWidth;
        label->SetText(text);
        out.clear();
        mesher.Append(*label, Mat4(1.0f), unitsPerFontPixel, out);
        float lo = 1e9f, hi = -1e9f;
        for (const TextVertex& v : out)
            lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
        EXPECT_NEAR(mesher.Measure(*label, unitsPerFontPixel).x, hi - lo, 3.0f) << text;
        return hi - lo;
    };
    const float free = width("Fortschritt", 0.0f, 1.0f);
    // The checks below need a text that is wider than their limit of 100, or nothing would have to
    // shrink.
    ASSERT_GT(free, 100.0f);
    EXPECT_NEAR(width("Fortschritt", 100.0f, 1.0f), 100.0f, 3.0f);
    // The limit holds for the finished width, so a larger text scale does not raise it.
    EXPECT_NEAR(width("Fortschritt", 100.0f, 1.25f), 100.0f, 3.0f) << "large text shrinks to the same width";
    EXPECT_NEAR(width("Fortschritt", free + 50.0f, 1.0f), free, 0.5f) << "a text that fits keeps its size";
    EXPECT_NEAR(width("Fortschritt", 0.0f, 1.25f), free * 1.25f, 3.0f);
    const float twoLines = width("Fortschritt\nab", 100.0f, 1.0f);
    EXPECT_NEAR(twoLines, 100.0f, 3.0f) << "the widest line decides";
}

TEST_F(TextMesherTest, ColourRunsReachTheirGlyphsAndSizeScales) {
    label->color = Color(1, 1, 1, 1);
    Quads("a<color=#00FF00>b</color>c");
    // Three letters of six vertices each, so vertices 0, 6 and 12 begin a, b and c.
    ASSERT_EQ(out.size(), 18u);
    EXPECT_EQ(out[0].color, Color(1, 1, 1, 1));
    EXPECT_EQ(out[6].color, Color(0, 1, 0, 1));
    EXPECT_EQ(out[12].color, Color(1, 1, 1, 1));
    const Vec2 small = mesher.Measure(*label);
    label->fontSize = 64.0f;
    const Vec2 big = mesher.Measure(*label);
    EXPECT_NEAR(big.x, small.x * 2.0f, 0.01f);
    EXPECT_NEAR(big.y, small.y * 2.0f, 0.01f);
}

TEST_F(TextMesherTest, AnOutlineLiesUnderAllTheLettersRoundTheirEdges) {
    label->color = Color(1, 1, 1, 0.5f);
    label->outlineColor = Color(0, 0, 1, 1);
    label->outlineWidth = 3.0f; // font pixels, as the size
    // Each of the two letters has its copies and itself, so the total is 2 × (copies + 1): 18
    // quads would mean 18 / 2 - 1 = 8 copies.
    const int copies = Quads("ab") / 2 - 1;
    ASSERT_GE(copies, 8) << "enough copies round the circle for a round rim";
    ASSERT_EQ(out.size(), static_cast<size_t>(copies + 1) * 2 * 6);
    // Two corners of the quad occur twice among its six vertices, but they lie opposite each
    // other, so the mean is still the middle.
    const auto centre = [&](size_t quad) {
        Vec2 sum(0.0f);
        for (size_t i = quad * 6; i < quad * 6 + 6; ++i)
            sum += Vec2(out[i].position);
        return sum / 6.0f;
    };
    // All copies for both letters come first, followed by the letters themselves, a and then b.
    const size_t rims = static_cast<size_t>(copies) * 2, a = rims, b = rims + 1;
    for (size_t q = 0; q < rims; ++q) {
        SCOPED_TRACE(q);
        // The outline's own alpha of 1 is multiplied by the letter's 0.5.
        EXPECT_EQ(out[q * 6].color, Color(0, 0, 1, 0.5f)) << "the rim's colour, faded with its letter";
        const float toA = glm::length(centre(q) - centre(a)), toB = glm::length(centre(q) - centre(b));
        // A copy is its letter moved by the outline's width, and the shorter distance tells which
        // of the two letters it belongs to.
        EXPECT_NEAR(std::min(toA, toB), 3.0f, 0.01f) << "a copy of a letter, the width away";
    }
    EXPECT_EQ(out[a * 6].color, Color(1, 1, 1, 0.5f)) << "the letters come last, over every rim";
    EXPECT_EQ(out[b * 6].color, Color(1, 1, 1, 0.5f));

    // One quad for the sprite, the copies of x, and x itself; with 8 copies that makes 10.
    EXPECT_EQ(Quads("<sprite index=1>x"), 1 + copies + 1) << "a sprite gets no rim";
    label->outlineWidth = 0.0f;
    EXPECT_EQ(Quads("ab"), 2);
    label->outlineWidth = std::nanf("");
    // Comparisons with NaN come out false, so a check for a width of zero or less would not catch
    // this one.
    EXPECT_EQ(Quads("ab"), 2) << "a width that is not a number draws no rim";
}

TEST(FontAtlasTest, RejectsWhatIsNotAFont) {
    FontAtlas f;
    EXPECT_FALSE(f.Load("/nonexistent/font.ttf", 32.0f));
    EXPECT_FALSE(f.LoadFromMemory({1, 2, 3}, 32.0f));
    // Long enough to hold a font's header, so it has to be refused for its content and not for
    // being short.
    std::vector<std::uint8_t> junk(4096, 0x41);
    EXPECT_FALSE(f.LoadFromMemory(junk, 32.0f));
    EXPECT_FALSE(f.Load(FontPath(), 0.0f));
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(f.error().empty());
}

TEST(SpriteSheetTest, DefaultSheetNamesTheCoinAndChecksIndices) {
    SpriteSheet s = SpriteSheet::MakeDefault();
    EXPECT_EQ(s.Find("SetIcon"), 1);
    EXPECT_EQ(s.Find("missing"), -1);
    // Indices run from 0, so the count itself is the first one out of range.
    EXPECT_THROW(s.SetName("x", SpriteSheet::kCount), std::out_of_range);
    EXPECT_THROW(s.SetName("", 0), std::invalid_argument);
    // The coin's centre is gold.
    const int x = 1 * SpriteSheet::kCell + SpriteSheet::kCell / 2 + 4;
    const int y = SpriteSheet::kCell / 2 + 4;
    const std::uint8_t* p = &s.pixels()[(static_cast<size_t>(y) * s.width() + x) * 4];
    EXPECT_GT(p[0], 200);
    EXPECT_GT(p[1], 120);
    EXPECT_LT(p[2], 100);
    EXPECT_EQ(p[3], 255);
}

// ---- Drawn --------------------------------------------------------------------------------

TEST_F(GlTest, OverlayLabelDrawsWhereItIsAndNowhereElse) {
    ASSERT_TRUE(renderer.textReady());
    AddCamera(Vec3(0, 0, -10), Color(0, 0, 0, 1));
    Object& o = rt.scene().Create("Label");
    o.transform().SetPosition(Vec3(32, 48, 0)); // overlay pixels from the bottom-left
    TextLabel& label = o.AddComponent<TextLabel>();
    label.screenSpace = true;
    label.fontSize = 20.0f;
    label.SetText("88$");
    Draw();
    const Rgba black{0, 0, 0, 255};
    // Rows counted from the top: the label's centre is at row 96 - 48 = 48.
    EXPECT_GT(CountDiffering(10, 38, 54, 58, black), 30);
    EXPECT_EQ(CountDiffering(70, 0, kWidth, kHeight, black), 0);
    EXPECT_EQ(CountDiffering(0, 0, kWidth, 30, black), 0);
    // One quad each for 8, 8 and the dollar sign.
    EXPECT_EQ(renderer.stats().textQuads, 3);
}

TEST_F(GlTest, InlineSpriteDrawsTheGoldCoin) {
    AddCamera(Vec3(0, 0, -10), Color(0, 0, 0, 1));
    Object& o = rt.scene().Create("Label");
    o.transform().SetPosition(Vec3(64, 48, 0));
    TextLabel& label = o.AddComponent<TextLabel>();
    label.screenSpace = true;
    label.fontSize = 40.0f;
    label.SetText("<sprite name=\"SetIcon\">");
    Draw();
    int gold = 0;
    // A square of 40 × 40 pixels round the label's centre, as large as the font size; more than
    // 200 of its 1,600 pixels must be gold.
    for (int y = 28; y < 68; ++y)
        for (int x = 44; x < 84; ++x) {
            const Rgba c = At(x, y);
            // Strong red and green with little blue counts as gold, which rules out both the black
            // background and white.
            if (c[0] > 180 && c[1] > 110 && c[2] < 90) ++gold;
        }
    EXPECT_GT(gold, 200);
}

TEST_F(GlTest, WorldLabelDrawsInFrontOfTheCameraAndIsHiddenWithItsObject) {
    AddCamera(Vec3(0, 0, -10), Color(0, 0, 0, 1));
    Object& o = rt.scene().Create("Money");
    TextLabel3D& label = o.AddComponent<TextLabel3D>();
    label.fontSize = 20.0f; // 2 world units high
    label.SetText("<color=#FFFF00>$12</color>");
    label.color = Color(1, 1, 1, 1);
    Draw();
    const Rgba black{0, 0, 0, 255};
    // The object stays at the origin, straight ahead of the camera, so its text is looked for in a
    // box of 60 × 30 pixels round the middle of the frame.
    EXPECT_GT(CountDiffering(kWidth / 2 - 30, kHeight / 2 - 15, kWidth / 2 + 30, kHeight / 2 + 15, black),
              40);
    EXPECT_EQ(CountDiffering(0, 0, 20, kHeight, black), 0);
    o.SetActive(false);
    Draw();
    EXPECT_EQ(CountDiffering(0, 0, kWidth, kHeight, black), 0);
}

} // namespace
} // namespace eng::test
