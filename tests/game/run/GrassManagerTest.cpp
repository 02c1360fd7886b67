// The grass field: grid counts and placement, random size, jitter and tilt, rebuilding, the paced
// build, the editor outline and what a field reset does (and does not) touch.
#include "tests/game/run/PlayWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace game {
/// Reaches the field's private build steps.
struct GrassManagerTestAccess {
    static eng::IVec2 CountXZ(const GrassManager& g) { return g.CountXZ(); }
    // Builds the whole grid within the call and replaces the one that is there.
    static void Create(GrassManager& g) { g.Create(); }
    // Only starts the paced build; the tufts appear over the following frames, so a test has to
    // run frames before it counts them.
    static void CreateGrass(GrassManager& g) { g.CreateGrass(); }
    // The tufts are gone from the lawn's children when this returns, with no frame needed.
    static void ClearGrass(GrassManager& g) { g.ClearGrass(); }
};
} // namespace game

namespace {

using Access = game::GrassManagerTestAccess;
using playtest::PlayWorld;

struct GridCase {
    eng::Vec2 area;
    float offset;
    eng::IVec2 count;
};

// Counts are area divided by spacing, rounded up: 10 / 0.3 = 33.3 gives 34 columns and 5 / 0.3 =
// 16.7 gives 17 rows. The {0, 4} case has no columns, so it expects no tufts and the inner loop
// does not run.
TEST(GrassManagerGrid, CountsAreCeilingsAndTuftsStayNearTheirGridPoints) {
    const std::vector<GridCase> cases = {{{10, 5}, 0.3f, {34, 17}},
                                         {{3, 3}, 1.0f, {3, 3}},
                                         {{0, 4}, 1.0f, {0, 4}},
                                         {{4, 10}, 0.25f, {16, 40}}};
    for (const GridCase& c : cases) {
        PlayWorld w;
        w.grassArea = c.area;
        w.offset = c.offset;
        w.Build(false);
        // The tufts are made in the first frame, so moving the lawn between Build and Frames still
        // decides where they stand.
        w.scene().Find("Lawn")->transform().SetPosition(eng::Vec3(2, 1, -3));
        w.Frames(1);
        EXPECT_EQ(Access::CountXZ(*w.grass), c.count);
        eng::Transform& lawn = w.grass->transform();
        ASSERT_EQ(lawn.childCount(), static_cast<size_t>(c.count.x * c.count.y));
        // Child order: column by column, row 0 first within a column.
        for (size_t k = 0; k < lawn.childCount(); ++k) {
            // Turns a child index back into its column and row. With 17 rows, child 40 is column
            // 40 / 17 = 2 and row 40 % 17 = 6.
            const int i = static_cast<int>(k) / c.count.y;
            const int j = static_cast<int>(k) % c.count.y;
            const eng::Vec3 grid = eng::Vec3(2, 1, -3) + eng::Vec3(c.offset * i, 0, c.offset * j);
            const eng::Vec3 p = lawn.GetChild(k).position();
            // Jitter may move a tuft by at most half the spacing along x and z; the extra 1e-4
            // only absorbs float rounding. Height is not jittered.
            EXPECT_LE(std::fabs(p.x - grid.x), c.offset * 0.5f + 1e-4f);
            EXPECT_LE(std::fabs(p.z - grid.z), c.offset * 0.5f + 1e-4f);
            EXPECT_NEAR(p.y, grid.y, 1e-5f);
        }
    }
}

TEST(GrassManagerGrid, LastColumnOfTheTenByFiveFieldLiesAtNinePointNine) {
    PlayWorld w;
    w.grassArea = eng::Vec2(10, 5);
    w.offset = 0.3f;
    w.config->grassConfig.rotateOffset = 0.0f;
    w.Build(false);
    w.Frames(1);
    ASSERT_EQ(w.grass->transform().childCount(), 578u);
    // Child 33 × 17 = 561 is the first tuft of the last of 34 columns, at 33 × 0.3 = 9.9. The
    // tolerance is half the spacing, since turning off the tilt does not turn off the jitter.
    const float x = w.grass->transform().GetChild(33 * 17).position().x;
    EXPECT_NEAR(x, 9.9f, 0.15f + 1e-4f);
}

TEST(GrassManagerGrid, TiltStaysWithinTheOffsetAndNeverTurnsAboutTheVertical) {
    for (float rotateOffset : {20.0f, 0.0f}) {
        PlayWorld w;
        w.config->grassConfig.rotateOffset = rotateOffset;
        w.Build(false);
        w.Frames(1);
        for (eng::Transform* t : w.grass->transform().children()) {
            // Euler (a, 0, b): the tuft's forward axis stays in the y-z plane (no yaw).
            const eng::Vec3 f = t->localRotation() * eng::Vec3(0, 0, 1);
            EXPECT_NEAR(f.x, 0.0f, 1e-5f);
            const eng::Vec3 tilt = eng::EulerFromQuat(t->localRotation());
            // Euler angles may come back in the range 0 to 360, so a tilt of -10 can read as 350.
            // Wrapping it makes the comparison with the offset meaningful.
            auto wrap = [](float d) { return d > 180.0f ? d - 360.0f : d; };
            EXPECT_LE(std::fabs(wrap(tilt.x)), rotateOffset + 1e-3f);
            EXPECT_LE(std::fabs(wrap(tilt.z)), rotateOffset + 1e-3f);
            if (rotateOffset == 0.0f) {
                // With no tilt allowed the tuft must stand upright, which checks the rotation
                // without going through Euler angles.
                EXPECT_NEAR(glm::distance(t->up(), eng::Vec3(0, 1, 0)), 0.0f, 1e-6f);
            }
        }
    }
}

TEST(GrassManagerGrid, RandomSizeOnlyWithDifScale) {
    for (bool dif : {false, true}) {
        PlayWorld w;
        w.difScale = dif;
        w.Build(false);
        // Set after Build but before the first frame, in time for the copies. The scale of 2 lies
        // outside the random range of 0.5 to 1, so the two modes cannot be mistaken for each
        // other.
        w.tuftTemplate->transform().SetLocalScale(eng::Vec3(2.0f));
        w.Frames(1);
        bool varied = false;
        for (eng::Transform* t : w.grass->transform().children()) {
            const eng::Vec3 s = t->localScale();
            // The axes are compared exactly because one random number must serve all three;
            // separate ones would stretch the tuft.
            EXPECT_EQ(s.x, s.y);
            EXPECT_EQ(s.x, s.z);
            if (dif) {
                EXPECT_GE(s.x, 0.5f);
                EXPECT_LE(s.x, 1.0f);
                // A constant size inside the range would pass the two bounds, so at least one tuft
                // must also differ from the first.
                varied = varied || s.x != w.grass->transform().GetChild(0).localScale().x;
            } else {
                EXPECT_EQ(s.x, 2.0f) << "the template's scale is kept";
            }
        }
        if (dif) {
            EXPECT_TRUE(varied);
        }
    }
}

TEST(GrassManagerGrid, CreatingTwiceLeavesOneGrid) {
    PlayWorld w;
    w.Build(false);
    w.Frames(1);
    const size_t count = w.grass->transform().childCount();
    // The first frame has already built the default 4 × 10 field of 40 tufts. Without clearing
    // them first, a second build would leave 80.
    Access::Create(*w.grass);
    EXPECT_EQ(w.grass->transform().childCount(), count);
    Access::ClearGrass(*w.grass);
    EXPECT_EQ(w.grass->transform().childCount(), 0u);
}

TEST(GrassManagerGrid, BadSpacingOrAreaIsReportedByName) {
    PlayWorld w;
    w.Build(false);
    // NaN compares false with every number, so a test such as offset <= 0 alone would let it
    // through.
    for (float offset : {0.0f, -1.0f, NAN}) {
        w.grass->offset = offset;
        EXPECT_THROW(Access::CountXZ(*w.grass), std::invalid_argument) << offset;
    }
    // A valid spacing is put back so that only the area can cause the next two errors.
    w.grass->offset = 1.0f;
    w.grass->grassArea = eng::Vec2(-1, 2);
    EXPECT_THROW(Access::CountXZ(*w.grass), std::invalid_argument);
    // A count this large does not fit in an int, and converting such a float is undefined, so it
    // has to be refused before the conversion.
    w.grass->grassArea = eng::Vec2(1e30f, 2);
    EXPECT_THROW(Access::CountXZ(*w.grass), std::invalid_argument);
}

// The lawn's limit counts how densely the tufts stand as well as how many there are: a blade
// touches more of them a frame the denser they are.
TEST(GrassManagerGrid, TuftsPackedDenserThanTheLimitAreRefusedWhateverTheirCount) {
    struct Case {
        float offset;
        eng::Vec2 area;
        const char* error; // nullptr: allowed
    };
    // Density comes from the spacing alone, as 1 / offset². 0.12 gives 69.4, reported as 69, and
    // 0.125 gives exactly 64, which is still allowed. Dividing count by area would wrongly refuse
    // the single tuft on 0.01 × 0.01, at 10,000 per unit. The last case is 2000 × 2000, or
    // 4,000,000 tufts.
    const Case cases[] = {
        {0.0071f, eng::Vec2(10, 20),
         "offset: 0.0071 packs 19,837 tufts into a square unit, more than the 64"},
        {0.1f, eng::Vec2(1, 1), "packs 100 tufts"},
        {0.12f, eng::Vec2(0, 0), "packs 69 tufts"}, // an empty lawn too: the spacing is what is wrong
        {0.125f, eng::Vec2(10, 20), nullptr},
        {0.25f, eng::Vec2(0.01f, 0.01f), nullptr}, // one tuft on a tiny area is not dense
        {0.125f, eng::Vec2(250, 250), nullptr},    // the most tufts at the densest spacing
    };
    for (const Case& c : cases) {
        try {
            // The count itself is not checked here, only whether the call throws.
            game::GrassManager::TuftCount(c.offset, c.area);
            EXPECT_EQ(c.error, nullptr) << c.offset << " was allowed";
        } catch (const std::invalid_argument& e) {
            // Must stop the test when no error was expected, because the search below would
            // otherwise be given a null pointer.
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(GrassManagerPaced, WaitsAFrameThenBuildsOneColumnPerFrame) {
    PlayWorld w;
    w.grassArea = eng::Vec2(3, 4);
    w.Build(false);
    w.Frames(1);
    // The first frame built the grid in one go, so it is cleared to let the paced build start from
    // an empty lawn.
    Access::ClearGrass(*w.grass);
    Access::CreateGrass(*w.grass);
    EXPECT_TRUE(w.grass->creatingGrass());
    w.Frames(1);
    EXPECT_EQ(w.grass->transform().childCount(), 0u);
    // Each frame adds one whole column of four, so the counts run 4, 8, 12, and the build reports
    // itself finished in the frame of the last column.
    for (size_t column = 1; column <= 3; ++column) {
        w.Frames(1);
        EXPECT_EQ(w.grass->transform().childCount(), column * 4);
    }
    EXPECT_FALSE(w.grass->creatingGrass());
    w.Frames(2);
    EXPECT_EQ(w.grass->transform().childCount(), 12u);
    // No jitter or tilt: every tuft sits on its grid point.
    EXPECT_EQ(w.grass->transform().GetChild(5).position(), eng::Vec3(1, 0, 1));
    // Child 5 is column 5 / 4 = 1, row 5 % 4 = 1. The configuration still allows 20 degrees of
    // tilt, so an identity rotation shows that the paced build does not apply it.
    EXPECT_EQ(w.grass->transform().GetChild(5).localRotation(), eng::IdentityQuat());
}

TEST(GrassManagerOutline, GreenBoxOverTheGridAsBuilt) {
    PlayWorld w;
    w.grassArea = eng::Vec2(10, 5);
    w.offset = 0.3f;
    w.Build(false);
    w.scene().Find("Lawn")->transform().SetPosition(eng::Vec3(1, 0, 2));
    const auto boxes = w.grass->GetOutline();
    ASSERT_EQ(boxes.size(), 1u);
    // The box covers the rounded-up grid and not the 10 × 5 area: 34 × 0.3 = 10.2 by 17 × 0.3 =
    // 5.1. Its centre is half of that from the lawn's origin, at (5.1, 2.55).
    EXPECT_NEAR(glm::distance(boxes[0].center, eng::Vec3(1 + 5.1f, 0, 2 + 2.55f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(boxes[0].size, eng::Vec3(10.2f, 1.5f, 5.1f)), 0.0f, 1e-4f);
    EXPECT_EQ(boxes[0].color, eng::Color(0, 1, 0, 1));
}

TEST(GrassManagerReset, KeepsTheTuftsAndReinitialisesTheMarkers) {
    PlayWorld w;
    w.Build(false);
    w.Frames(1);
    std::vector<eng::Vec3> before;
    for (eng::Transform* t : w.grass->transform().children())
        before.push_back(t->position());
    // Disturbs the markers so that the reset has something to restore; 9.0 is no width in the
    // configuration, while 1.0 is the one for level 0.
    w.turnFar->Change();
    w.turnFar->weaponWidth = 9.0f;
    w.gm->SetEndCheck(1);
    // Reaching the second marker completes the pair and runs the reset within this call.
    w.gm->SetEndCheck(2);
    EXPECT_TRUE(w.turnFar->object().activeSelf());
    EXPECT_FALSE(w.turnNear->object().activeSelf());
    EXPECT_FLOAT_EQ(w.turnFar->weaponWidth, 1.0f);
    ASSERT_EQ(w.grass->transform().childCount(), before.size());
    // Positions are compared exactly because a rebuilt field would draw new random jitter, so
    // equal positions mean the same tufts were kept.
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(w.grass->transform().GetChild(k).position(), before[k]);
}

} // namespace
