#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <stdexcept>

using namespace eng;

namespace {

Mat4 At(Vec3 position, Vec3 euler = Vec3(0.0f), Vec3 scale = Vec3(1.0f)) {
    return ComposeTRS(position, QuatFromEuler(euler), scale);
}

const Sphere kBall{Vec3(0.0f), 0.5f};
const Box kCube{Vec3(0.0f), Vec3(1.0f)};

class WorldTest : public ::testing::Test {
protected:
    // The user values of the pairs that began in one step, each pair ordered.
    std::set<std::pair<uint64_t, uint64_t>> Step() {
        world.Step(begun);
        std::set<std::pair<uint64_t, uint64_t>> pairs;
        for (const Contact& c : begun) {
            EXPECT_EQ(world.User(c.a), c.userA);
            EXPECT_EQ(world.User(c.b), c.userB);
            const bool fresh = pairs.insert({std::min(c.userA, c.userB), std::max(c.userA, c.userB)}).second;
            EXPECT_TRUE(fresh) << "pair reported twice in one step";
        }
        return pairs;
    }
    using Pairs = std::set<std::pair<uint64_t, uint64_t>>;

    PhysicsWorld world;
    std::vector<Contact> begun;
};

TEST_F(WorldTest, ContactBeginsOnceAndNotAgainWhileOverlapping) {
    world.Add(kCube, At({0, 0, 0}), 1, true);
    const VolumeId ball = world.Add(kBall, At({5, 0, 0}), 2, true);
    EXPECT_TRUE(Step().empty());
    world.SetWorld(ball, At({0.8f, 0, 0}));
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    // Moving about inside, and standing still inside, begins nothing new.
    for (float x : {0.7f, 0.2f, -0.3f}) {
        world.SetWorld(ball, At({x, 0, 0}));
        EXPECT_TRUE(Step().empty()) << x;
    }
    EXPECT_TRUE(Step().empty());
}

TEST_F(WorldTest, SeparatingAndMeetingAgainBeginsAgain) {
    const VolumeId cube = world.Add(kCube, At({0, 0, 0}), 1, true);
    const VolumeId ball = world.Add(kBall, At({0.5f, 0, 0}), 2, true);
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    world.SetWorld(ball, At({3, 0, 0}));
    EXPECT_TRUE(Step().empty());
    EXPECT_FALSE(world.InContact(cube, ball));
    world.SetWorld(ball, At({0.9f, 0, 0}));
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    EXPECT_TRUE(world.InContact(cube, ball));
}

TEST_F(WorldTest, StaticPairsThatWereThereBeforeNeverBeginAgain) {
    world.Add(kCube, At({0, 0, 0}), 1, true);
    world.Add(kCube, At({0.5f, 0, 0}), 2, true);
    // Added together while overlapping: they begin at the first step, and never after.
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Step().empty());
}

TEST_F(WorldTest, DisabledVolumesMeetNothing) {
    const VolumeId cube = world.Add(kCube, At({0, 0, 0}), 1, false);
    const VolumeId ball = world.Add(kBall, At({5, 0, 0}), 2, true);
    Step();
    world.SetWorld(ball, At({0, 0, 0}));
    EXPECT_TRUE(Step().empty());
    EXPECT_FALSE(world.InContact(cube, ball));
    // A disabled mover meets nothing either, even across an enabled volume.
    world.SetEnabled(cube, true);
    world.SetEnabled(ball, false);
    Step();
    world.SetWorld(ball, At({-5, 0, 0}));
    EXPECT_TRUE(Step().empty());
}

TEST_F(WorldTest, DisablingDropsTheContactAndReEnablingWhileOverlappingBeginsIt) {
    const VolumeId cube = world.Add(kCube, At({0, 0, 0}), 1, true);
    const VolumeId ball = world.Add(kBall, At({0.5f, 0, 0}), 2, true);
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    world.SetEnabled(cube, false);
    EXPECT_FALSE(world.InContact(cube, ball));
    EXPECT_TRUE(Step().empty());
    EXPECT_TRUE(Step().empty());
    world.SetEnabled(cube, true);
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    EXPECT_TRUE(Step().empty());
    // Off and on again between two steps still ends the old contact and begins a new one.
    world.SetEnabled(ball, false);
    world.SetEnabled(ball, true);
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
}

TEST_F(WorldTest, EnabledVolumeDoesNotSweepThePathItTookWhileOff) {
    world.Add(Box{Vec3(0.0f), Vec3(0.01f, 2, 2)}, At({0, 0, 0}), 1, true);
    const VolumeId ball = world.Add(kBall, At({-10, 0, 0}), 2, false);
    Step();
    world.SetWorld(ball, At({10, 0, 0}));
    world.SetEnabled(ball, true);
    EXPECT_TRUE(Step().empty());
}

TEST_F(WorldTest, FastMoverAcrossThinVolumeIsReported) {
    const VolumeId wall = world.Add(Box{Vec3(0.0f), Vec3(0.01f, 2.0f, 2.0f)}, At({0, 0, 0}), 1, true);
    const VolumeId ball = world.Add(kBall, At({-50, 0, 0}), 2, true);
    Step();
    world.SetWorld(ball, At({50, 0, 0}));
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    // It only met the wall on the way: no contact is kept, and going on begins nothing.
    EXPECT_FALSE(world.InContact(wall, ball));
    world.SetWorld(ball, At({150, 0, 0}));
    EXPECT_TRUE(Step().empty());
    // Coming back through it is a new meeting.
    world.SetWorld(ball, At({-50, 0, 0}));
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
}

TEST_F(WorldTest, ThinMoverAcrossStaticBallIsReported) {
    world.Add(Sphere{Vec3(0.0f), 0.05f}, At({0, 0, 0}), 1, true);
    const VolumeId blade = world.Add(Box{Vec3(0.0f), Vec3(0.01f, 1, 1)}, At({-1000, 0, 0}), 2, true);
    Step();
    world.SetWorld(blade, At({1000, 0, 0}));
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
}

TEST_F(WorldTest, PositionsSetSeveralTimesInOneStepSweepFromTheLastStep) {
    world.Add(Box{Vec3(0.0f), Vec3(0.01f, 2, 2)}, At({0, 0, 0}), 1, true);
    const VolumeId ball = world.Add(kBall, At({-10, 0, 0}), 2, true);
    Step();
    world.SetWorld(ball, At({-5, 0, 0}));
    world.SetWorld(ball, At({10, 0, 0}));
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
}

TEST_F(WorldTest, BladeSweepingARowCutsExactlyThatRow) {
    // Tufts every unit on a 100 x 21 grid; a ball sweeps the whole middle row in one step.
    const Box tuft{Vec3(0.0f), Vec3(0.3f)};
    for (int x = 0; x < 100; ++x)
        for (int z = -10; z <= 10; ++z)
            world.Add(tuft, At({static_cast<float>(x), 0, static_cast<float>(z)}), 1000 + x * 100 + (z + 10),
                      true);
    const VolumeId blade = world.Add(Sphere{Vec3(0.0f), 0.2f}, At({-5, 0, 0}), 1, true);
    EXPECT_TRUE(Step().empty());
    world.SetWorld(blade, At({105, 0, 0}));
    const Pairs pairs = Step();
    ASSERT_EQ(pairs.size(), 100u);
    for (const auto& [blade, tuftUser] : pairs) {
        EXPECT_EQ(blade, 1u);
        EXPECT_EQ((tuftUser - 1000) % 100, 10u) << "a tuft off the row was hit";
    }
}

TEST_F(WorldTest, AllContactsOfAStepAreReturnedTogether) {
    // Whatever a caller does with the first contact (switching volumes off, say), the others of the
    // step are already in the list.
    std::vector<VolumeId> tufts;
    for (int i = 0; i < 3; ++i)
        tufts.push_back(world.Add(kCube, At({i * 3.0f, 0, 0}), 10 + i, true));
    const VolumeId blade = world.Add(kBall, At({-3, 0, 0}), 1, true);
    Step();
    world.SetWorld(blade, At({9, 0, 0}));
    world.Step(begun);
    ASSERT_EQ(begun.size(), 3u);
    for (const Contact& c : begun)
        world.SetEnabled(c.b, false);
    EXPECT_EQ(begun.size(), 3u);
}

TEST_F(WorldTest, MoversCrossingAtDifferentMomentsDoNotMeet) {
    const VolumeId a = world.Add(kBall, At({-10, 0, 0}), 1, true);
    const VolumeId b = world.Add(kBall, At({0, 0, -10}), 2, true);
    Step();
    world.SetWorld(a, At({10, 0, 0}));
    world.SetWorld(b, At({0, 0, 30}));
    EXPECT_TRUE(Step().empty());
    world.SetWorld(a, At({0, 0, 40}));
    world.SetWorld(b, At({0, 0, 40.5f}));
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
}

TEST_F(WorldTest, RemovalDuringContactEndsItSilently) {
    const VolumeId cube = world.Add(kCube, At({0, 0, 0}), 1, true);
    const VolumeId ball = world.Add(kBall, At({0.5f, 0, 0}), 2, true);
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    EXPECT_TRUE(world.Remove(cube));
    EXPECT_FALSE(world.Contains(cube));
    EXPECT_FALSE(world.InContact(cube, ball));
    world.SetWorld(ball, At({0.4f, 0, 0}));
    EXPECT_TRUE(Step().empty());
    // The slot is reused, but the old id stays dead.
    const VolumeId again = world.Add(kCube, At({0, 0, 0}), 3, true);
    EXPECT_EQ(again.index, cube.index);
    EXPECT_NE(again, cube);
    EXPECT_FALSE(world.Remove(cube));
    EXPECT_THROW(world.SetWorld(cube, At({0, 0, 0})), std::invalid_argument);
    EXPECT_EQ(Step(), (Pairs{{2, 3}}));
    EXPECT_EQ(world.VolumeCount(), 2u);
}

// A mover's next motion starts where the last step left it, whatever happened between: a pause
// of a step, a new shape, a raycast-only commit, or a removal that gave its slot to a newcomer.
// A wall at x = 0 between x = -3 and x = 3 is crossed only when the true path crosses it.
TEST_F(WorldTest, EachMotionStartsWhereTheMoverWasAtTheLastStep) {
    const Box wall{Vec3(0.0f), Vec3(0.01f, 2, 2)};
    const Box plank{Vec3(0.0f), Vec3(0.2f)};
    world.Add(wall, At({0, 0, 0}), 1, true);
    const VolumeId other = world.Add(kBall, At({0, 50, 0}), 9, true);
    VolumeId mover = world.Add(plank, At({-3, 0, 0}), 2, true);
    Step();
    world.SetWorld(mover, At({-2, 0, 0}));
    EXPECT_TRUE(Step().empty());
    // A step in which only something else moves, then a move on the same side.
    world.SetWorld(other, At({0, 51, 0}));
    EXPECT_TRUE(Step().empty());
    world.SetWorld(mover, At({-1, 0, 0}));
    EXPECT_TRUE(Step().empty());
    // A new shape between two steps, then a move across.
    world.SetShape(mover, Box{Vec3(0.0f), Vec3(0.3f)});
    world.SetWorld(mover, At({2, 0, 0}));
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    // Back on the far side, then a pose taken in by a commit only.
    world.SetWorld(mover, At({3, 0, 0}));
    Step();
    world.SetWorld(mover, At({-3, 0, 0}));
    world.Commit();
    world.SetWorld(mover, At({-2, 0, 0}));
    EXPECT_TRUE(Step().empty());
    // Grown across the wall and taken in by a commit only: the move away starts from the grown
    // shape, which touches the wall on the way.
    world.SetWorld(mover, At({-0.5f, 0, 0}));
    EXPECT_TRUE(Step().empty());
    world.SetShape(mover, Box{Vec3(0.0f), Vec3(2.0f)});
    world.Commit();
    world.SetWorld(mover, At({-3, 0, 0}));
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    // The same with the shape changed after the move.
    world.SetShape(mover, plank);
    world.SetWorld(mover, At({-0.5f, 0, 0}));
    EXPECT_TRUE(Step().empty());
    world.SetWorld(mover, At({-3, 0, 0}));
    world.SetShape(mover, Box{Vec3(0.0f), Vec3(2.0f)});
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    world.SetShape(mover, plank);
    // Removed after a move; its slot goes to a newcomer far off on the left, which moves a little.
    world.SetWorld(mover, At({3, 0, 0}));
    Step();
    world.Remove(mover);
    mover = world.Add(plank, At({-3, 0, 0}), 3, true);
    Step();
    world.SetWorld(mover, At({-2.5f, 0, 0}));
    EXPECT_TRUE(Step().empty());
}

TEST_F(WorldTest, RemovedMoverIsNotTested) {
    world.Add(kCube, At({0, 0, 0}), 1, true);
    const VolumeId ball = world.Add(kBall, At({-5, 0, 0}), 2, true);
    Step();
    world.SetWorld(ball, At({0, 0, 0}));
    world.Remove(ball);
    EXPECT_TRUE(Step().empty());
}

TEST_F(WorldTest, ShapeChangesBeginAndEndContacts) {
    const VolumeId cube = world.Add(kCube, At({0, 0, 0}), 1, true);
    const VolumeId ball = world.Add(kBall, At({2, 0, 0}), 2, true);
    EXPECT_TRUE(Step().empty());
    world.SetShape(ball, Sphere{Vec3(0.0f), 1.6f});
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    world.SetShape(ball, Sphere{Vec3(0.0f), 1.0f});
    EXPECT_TRUE(Step().empty());
    EXPECT_FALSE(world.InContact(cube, ball));
}

TEST_F(WorldTest, BadInputIsRefusedByName) {
    Mat4 bad = At({0, 0, 0});
    bad[3][0] = std::numeric_limits<float>::quiet_NaN();
    try {
        world.Add(kCube, bad, 1, true);
        FAIL() << "NaN matrix accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("world"), std::string::npos);
    }
    try {
        world.Add(Sphere{Vec3(0.0f), -1.0f}, At({0, 0, 0}), 1, true);
        FAIL() << "negative radius accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("shape"), std::string::npos);
    }
    EXPECT_THROW(world.Add(Capsule{Vec3(0.0f), 0.5f, 2.0f, 3}, At({0, 0, 0}), 1, true),
                 std::invalid_argument);
    const VolumeId ball = world.Add(kBall, At({0, 0, 0}), 1, true);
    EXPECT_THROW(world.SetWorld(ball, bad), std::invalid_argument);
    EXPECT_THROW(world.SetShape(ball, Box{Vec3(0.0f), Vec3(-1.0f)}), std::invalid_argument);
    EXPECT_THROW(world.SetEnabled(VolumeId{}, true), std::invalid_argument);
    EXPECT_EQ(world.VolumeCount(), 1u);
}

TEST_F(WorldTest, FarAndHugeVolumesStillMeet) {
    // Beyond the grid's levels: kept aside, still found.
    const Box huge{Vec3(0.0f), Vec3(1e8f)};
    world.Add(huge, At({0, 0, 0}), 1, true);
    const VolumeId far = world.Add(kBall, At({3e7f, 1e30f, 0}), 2, true);
    EXPECT_EQ(Step(), (Pairs{}));
    world.SetWorld(far, At({3e7f, 0, 0}));
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
}

TEST_F(WorldTest, ATeleportIsNotSweptButAMoveIsAndBothMeetWhatIsAtTheEnd) {
    // A thin wall between the start and the end of a long jump, and a marker at the end.
    world.Add(Box{Vec3(0.0f), Vec3(10.0f, 10.0f, 0.05f)}, At(Vec3(0, 0, 50)), 1, true);
    world.Add(kCube, At(Vec3(0, 0, 100)), 2, true);
    const VolumeId jumper = world.Add(kBall, At(Vec3(0, 0, 0)), 3, true);
    Step();
    world.Teleport(jumper, At(Vec3(0, 0, 100)));
    EXPECT_EQ(Step(), (Pairs{{2, 3}})) << "placed: only what is at the new pose";
    world.SetWorld(jumper, At(Vec3(0, 0, 0)));
    EXPECT_EQ(Step(), (Pairs{{1, 3}})) << "moved back: the wall on the way is met";
}

// Layer filters: a pair meets only when each side meets the other's layer, whether the volumes
// were added with their filter or had it set afterwards; a slot reused after a removal starts
// with the filter it is given, not the last volume's.
TEST_F(WorldTest, LayerFiltersDecideWhichPairsMeet) {
    constexpr uint32_t kAll = ~0u;
    constexpr uint32_t kNotTufts = ~(1u << 8);
    struct Case {
        uint32_t layerA, meetsA, layerB, meetsB;
        bool meet;
    };
    const Case cases[] = {
        {0, kAll, 0, kAll, true},            // the default
        {8, kNotTufts, 8, kNotTufts, false}, // two tufts
        {0, kAll, 8, kNotTufts, true},       // a blade and a tuft
        {0, 1u << 3, 8, kAll, false},        // the first does not meet the second's layer
        {0, kAll, 8, 1u << 3, false},        // the second does not meet the first's
    };
    for (bool later : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "layers " << c.layerA << "/" << c.layerB << (later ? " set later" : ""));
            PhysicsWorld w;
            std::vector<Contact> contacts;
            // Slots first used by a volume that meets nothing, then freed for the pair.
            w.Remove(w.Add(kCube, At({0, 0, 0}), 9, true, 31, 0));
            w.Remove(w.Add(kCube, At({0, 0, 0}), 9, true, 31, 0));
            VolumeId a, b;
            if (later) {
                a = w.Add(kCube, At({0, 0, 0}), 1, true);
                b = w.Add(kBall, At({0.5f, 0, 0}), 2, true);
                w.SetFilter(a, c.layerA, c.meetsA);
                w.SetFilter(b, c.layerB, c.meetsB);
            } else {
                a = w.Add(kCube, At({0, 0, 0}), 1, true, c.layerA, c.meetsA);
                b = w.Add(kBall, At({0.5f, 0, 0}), 2, true, c.layerB, c.meetsB);
            }
            w.Step(contacts);
            EXPECT_EQ(contacts.size(), c.meet ? 1u : 0u);
            // A mover sweeping across is filtered the same way.
            w.SetWorld(b, At({5, 0, 0}));
            w.Step(contacts);
            w.SetWorld(b, At({-5, 0, 0}));
            w.Step(contacts);
            EXPECT_EQ(contacts.size(), c.meet ? 1u : 0u) << "swept across";
        }
    }
    // Added without a filter into a reused slot: it meets as any new volume does.
    world.Remove(world.Add(kCube, At({0, 0, 0}), 9, true, 31, 0));
    world.Add(kCube, At({0, 0, 0}), 1, true);
    world.Add(kBall, At({0.5f, 0, 0}), 2, true);
    EXPECT_EQ(Step(), (Pairs{{1, 2}}));
    EXPECT_THROW(world.Add(kCube, At({0, 0, 0}), 1, true, 32), std::invalid_argument);
}

} // namespace
