// The lane path: lane count, the lane points, the turn-arounds between lanes and rebuilding.
#include "game/run/DoolTrackPathCtr.h"

#include "engine/core/Runtime.h"
#include "engine/path/SmoothPath.h"
#include "game/run/GrassManager.h"
#include "game/run/Postion2Name.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using V = eng::Vec3;

// The pointers lead into objects held by `rt`, so they are valid only as long as this struct
// lives. No frame is ever run here; the tests call the rebuild themselves.
struct PathWorld {
    eng::Runtime rt;
    game::GrassManager* grass = nullptr;
    eng::SmoothPath* path = nullptr;
    game::DoolTrackPathCtr* ctr = nullptr;

    PathWorld(float w, float X, float Z, std::vector<V> offsets) {
        grass = &rt.scene().Create("Lawn").AddComponent<game::GrassManager>();
        grass->grassArea = eng::Vec2(X, Z);
        eng::Object& o = rt.scene().Create("LanePath");
        path = &o.AddComponent<eng::SmoothPath>();
        ctr = &o.AddComponent<game::DoolTrackPathCtr>();
        ctr->path = path;
        ctr->grassManager = grass;
        ctr->weaponWidth = w;
        ctr->addPoints_Forward = std::move(offsets);
    }

    std::vector<V> Waypoints() const {
        std::vector<V> out;
        for (const eng::PathWaypoint& p : path->waypoints) {
            EXPECT_EQ(p.roll, 0.0f);
            out.push_back(p.position);
        }
        return out;
    }
};

struct LaneCase {
    const char* name;
    float w, X, Z;
    std::vector<V> offsets;
    std::vector<V> expected;
};

// With width 2 over an area of 5 × 10, 5 / 2 = 2.5 rounds up to three lanes, centred at x = 1, 3
// and 5. Lanes alternate direction, so the second runs from z = 10 back to -1. Only the first
// starts further out, at z = -4.
TEST(DoolTrackPathCtr, BuildsTheLanesAndTurnArounds) {
    const std::vector<V> three = {V(1, 0, -4), V(1, 0, 1), V(1, 0, 5), V(1, 0, 10),
                                  V(3, 0, 10), V(3, 0, 5), V(3, 0, 1), V(3, 0, -1),
                                  V(5, 0, -1), V(5, 0, 1), V(5, 0, 5), V(5, 0, 10)};
    std::vector<V> withOffset = three;
    // The later position goes in first; inserting at 4 beforehand would shift the second lane's
    // end away from index 8. Each offset is added to the last point of the lane before the turn: z
    // = 10 becomes 11, z = -1 becomes -2.
    withOffset.insert(withOffset.begin() + 8, V(3, 0, -2)); // mirrored at the near end
    withOffset.insert(withOffset.begin() + 4, V(1, 0, 11));
    const std::vector<V> two(three.begin(), three.begin() + 8);
    // 4 / 2 gives exactly two lanes, while 4.01 / 2 = 2.005 already needs a third. A zero area or
    // lane width yields an empty path, not an error.
    const std::vector<LaneCase> cases = {
        {"three lanes", 2, 5, 10, {}, three},  {"one offset", 2, 5, 10, {V(0, 0, 1)}, withOffset},
        {"exact multiple", 2, 4, 10, {}, two}, {"just past a multiple", 2, 4.01f, 10, {}, three},
        {"no width", 2, 0, 10, {}, {}},        {"no lane width", 0, 5, 10, {}, {}},
    };
    for (const LaneCase& c : cases) {
        PathWorld world(c.w, c.X, c.Z, c.offsets);
        world.ctr->Refresh();
        EXPECT_EQ(world.Waypoints(), c.expected) << c.name;
        EXPECT_EQ(world.ctr->points, c.expected) << c.name;
    }
}

TEST(DoolTrackPathCtr, ConstructionOffsetsRepeatTheLaneEndAndRebuildingChangesNothing) {
    PathWorld world(2, 5, 10, {});
    world.ctr->addPoints_Forward = game::DoolTrackPathCtr().addPoints_Forward;
    ASSERT_EQ(world.ctr->addPoints_Forward.size(), 5u);
    world.ctr->Refresh();
    const std::vector<V> once = world.Waypoints();
    // Three lanes of four points plus two turns of five offsets make 22; no turn follows the last
    // lane. Indices 4 to 8 are the first turn.
    ASSERT_EQ(once.size(), 4u * 3 + 5u * 2);
    for (size_t i = 4; i < 9; ++i)
        EXPECT_EQ(once[i], V(1, 0, 10));
    // A rebuild must replace the old points; appending would leave 44.
    world.ctr->Refresh2();
    EXPECT_EQ(world.Waypoints(), once);
}

TEST(DoolTrackPathCtr, MissingPathIsReportedByName) {
    PathWorld world(2, 5, 10, {});
    world.ctr->path = nullptr;
    EXPECT_THROW(world.ctr->Refresh(), std::invalid_argument);
}

TEST(Postion2Name, FormatsTheLocalPositionWithTwoDecimals) {
    EXPECT_EQ(game::Postion2Name::FormatPosition(V(1, -0.5f, 2.126f)), "(1.00, -0.50, 2.13)");
}

} // namespace
