/*
 * Exercises the collector of debug shapes on its own, reading back the plain lists of lines and
 * labels that its add calls fill. A wire box is taken apart into its edges, and then one collector
 * gets a run of paths, lines and labels. In that second test the state carries over: each expected
 * count includes what earlier calls left behind, until Clear() empties both lists.
 */
#include "engine/render/draw/DebugDraw.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <utility>

namespace eng::test {
namespace {

using Edge = std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>;

// Tuples order by x, then y, then z, which std::minmax and the set of edges need to compare
// points.
std::tuple<float, float, float> Key(const Vec3& v) {
    return {v.x, v.y, v.z};
}

TEST(DebugDrawTest, AWireBoxIsItsTwelveEdgesEachOnceAlongOneAxis) {
    DebugDraw d;
    const Color green(0.0f, 1.0f, 0.0f, 1.0f);
    d.AddWireBox(Vec3(1.0f, 2.0f, 3.0f), Vec3(4.0f, 2.0f, 6.0f), green);
    ASSERT_EQ(d.lines().size(), 12u);
    std::set<Edge> edges;
    for (const DebugDraw::Line& l : d.lines()) {
        const Vec3 span = glm::abs(l.to - l.from);
        // Along exactly one axis, the box's whole size on it.
        const int axes = (span.x > 0.0f) + (span.y > 0.0f) + (span.z > 0.0f);
        EXPECT_EQ(axes, 1);
        EXPECT_TRUE(span.x == 4.0f || span.y == 2.0f || span.z == 6.0f);
        for (const Vec3& p : {l.from, l.to}) {
            // The corners are the centre plus and minus half the size: 1 ± 2 on x, 2 ± 1 on y and
            // 3 ± 3 on z.
            EXPECT_TRUE(p.x == -1.0f || p.x == 3.0f);
            EXPECT_TRUE(p.y == 1.0f || p.y == 3.0f);
            EXPECT_TRUE(p.z == 0.0f || p.z == 6.0f);
        }
        EXPECT_EQ(l.color.g, 1.0f);
        // Putting the smaller end first makes an edge the same key whichever way it was drawn, so
        // a repeated edge would leave fewer than 12 entries.
        edges.insert(std::minmax(Key(l.from), Key(l.to)));
    }
    EXPECT_EQ(edges.size(), 12u);
}

TEST(DebugDrawTest, APathJoinsItsPointsInOrderAndShapesAtInfinityAreLeftOut) {
    DebugDraw d;
    const Color white;
    d.AddPath({Vec3(0.0f)}, white);
    EXPECT_TRUE(d.empty());
    d.AddPath({Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 1.0f)}, white);
    ASSERT_EQ(d.lines().size(), 2u);
    EXPECT_EQ(d.lines()[1].from, Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(d.lines()[1].to, Vec3(1.0f, 0.0f, 1.0f));

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    d.AddLine(Vec3(0.0f), Vec3(inf, 0.0f, 0.0f), white);
    d.AddWireBox(Vec3(nan), Vec3(1.0f), white);
    d.AddLabel(Vec3(0.0f, nan, 0.0f), "lost", white);
    d.AddLabel(Vec3(0.0f), "", white);
    d.AddLabel(Vec3(0.0f), "flat", white, 0.0f);
    EXPECT_EQ(d.lines().size(), 2u);
    EXPECT_TRUE(d.labels().empty());

    d.AddLabel(Vec3(0.0f, 2.0f, 0.0f), "Marker", white, 0.25f);
    ASSERT_EQ(d.labels().size(), 1u);
    EXPECT_EQ(d.labels()[0].text, "Marker");
    d.Clear();
    EXPECT_TRUE(d.empty());
}

} // namespace
} // namespace eng::test
