// The simulator's map of the lawn from above: the tufts the mower cut where it drove and the
// standing ones elsewhere, its lanes, the markers, the mower; the last lap's map as the lawn
// stood when the lap ended; a lap with every part at level 4 leaves nothing standing inside the
// outline; a line with bad arguments is refused with its number.
#include "apps/common/LawnMap.h"

#include "apps/common/DesignerColours.h"
#include "tests/common/PngPicture.h"
#include "tests/common/TestFolder.h"
#include "tests/e2e/sim/SimWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace sim::test {
namespace {

using Rgba = std::array<std::uint8_t, 4>;
namespace colour = game::designer_colour;

Rgba Bytes(const eng::Color& c) {
    const auto ch = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// A PNG the map line wrote, read back, looked at where the map's view puts a point.
struct Picture : mf::test::PngPicture {
    using PngPicture::PngPicture;
    Rgba At(eng::Vec2 pixel) const {
        return PngPicture::At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }
};

eng::Vec2 Middle(const game::LawnPlan::Footprint& f) {
    eng::Vec2 sum(0.0f);
    for (const eng::Vec2& p : f)
        sum += p;
    return sum / static_cast<float>(f.size());
}

class LawnMap : public SimWorld {
protected:
    const mf::test::TestFolder folder{"lawn-map"};

    std::string Path(const char* name) const { return (folder.path() / name).string(); }
};

TEST_F(LawnMap, AfterAFewLanesItShowsTheCutWhereTheMowerDroveTheLanesAndTheMarkers) {
    // Two lanes up and down at level 0 and the start of the third.
    Do("run 45");
    const game::LawnPlan plan = sim->laps().Now();
    Do("map " + Path("lanes.png") + " 800");
    const Picture map(folder.path() / "lanes.png");
    const eng::PlanView view = game::LawnMapView(plan, 800);
    ASSERT_EQ(map.width, view.width());
    ASSERT_EQ(map.height, view.height());
    EXPECT_EQ(std::max(map.width, map.height), 800);

    const nlohmann::json state = State();
    EXPECT_EQ(std::count_if(plan.tufts.begin(), plan.tufts.end(), [](const auto& t) { return t.cut; }),
              state["tuftsCut"].get<int>())
        << "the map's tufts are the game's";
    ASSERT_FALSE(plan.outlines.empty());
    const game::LawnPlan::Rect field = plan.outlines[0];
    const float width = state["weaponWidth"].get<float>();

    // The lanes driven: up the first lane and down the second, the mower now in the third.
    ASSERT_GT(plan.driven.size(), 100u);
    float lowest = 1e9f, highest = -1e9f;
    for (const eng::Vec2& p : plan.driven) {
        lowest = std::min(lowest, p.x);
        highest = std::max(highest, p.x);
    }
    EXPECT_GT(highest - lowest, 1.5f * width) << "more than one lane";
    const eng::Vec2 firstLane(lowest, field.min.y + (field.max.y - field.min.y) * 0.5f);
    EXPECT_EQ(map.At(view.ToPixel(firstLane)), Bytes(colour::kLanePath)) << "the first lane's line";

    // Cut beside the first lane's line, standing at the field's far side where no lane went yet.
    const eng::Vec2 besideLane = firstLane + eng::Vec2(width * 0.25f, 0.0f);
    EXPECT_EQ(map.At(view.ToPixel(besideLane)), Bytes(game::kMapCutTuft)) << "cut where the mower drove";
    for (float z : {0.25f, 0.5f, 0.75f}) {
        const eng::Vec2 farSide(field.max.x - 1.0f, field.min.y + (field.max.y - field.min.y) * z);
        EXPECT_EQ(map.At(view.ToPixel(farSide)), Bytes(game::kMapStandingTuft))
            << "standing at z share " << z;
    }

    // The outline's side, the markers' edges, the mower behind its middle.
    EXPECT_EQ(map.At(view.ToPixel(eng::Vec2(field.max.x, (field.min.y + field.max.y) * 0.5f))),
              Bytes(colour::kOutline));
    ASSERT_EQ(plan.endMarkers.size(), 2u);
    for (const auto& end : plan.endMarkers) {
        const eng::Vec2 edge = (end[2] + end[3]) * 0.5f; // the middle of one side
        EXPECT_EQ(map.At(view.ToPixel(edge)), Bytes(colour::kEndMarker));
    }
    ASSERT_EQ(plan.activeTurns.size(), 1u) << "one turn marker is active at a time";
    ASSERT_EQ(plan.idleTurns.size(), 1u);
    const auto& turn = plan.activeTurns[0];
    const eng::Vec2 turnEdge((field.min.x + field.max.x) * 0.5f, turn[0].y);
    EXPECT_EQ(map.At(view.ToPixel(turnEdge)), Bytes(colour::kActiveTurn));
    ASSERT_TRUE(plan.hasMower);
    EXPECT_EQ(map.At(view.ToPixel(plan.mowerAt - plan.mowerHeading * 0.3f)), Bytes(game::kMapMower));
    EXPECT_FALSE(plan.blades.empty());
    EXPECT_EQ(map.At(view.ToPixel(Middle(plan.blades[0]))), Bytes(colour::kBlade));
}

TEST_F(LawnMap, TheLapsMapIsTheLawnAsTheLapLeftItAndAResetStartsTheLanesAfresh) {
    std::ostringstream out;
    try {
        Do("map-lap " + Path("none.png"));
        FAIL() << "a map of a lap before one ended";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "line 1: 'map-lap': no lap has ended yet (a lap ends when the blades "
                  "have reached both end markers)");
    }
    Do("level blade 4\nlevel bracket 4\nlevel tyre 4\nlevel thruster 4\nlevel engine 4");
    ASSERT_TRUE(RunUntil(120.0, [&] { return sim->laps().lastLap().has_value(); })) << "a lap ends";
    EXPECT_EQ(sim->state().resets(), 1);
    const game::LawnPlan now = sim->laps().Now();
    EXPECT_TRUE(std::none_of(now.tufts.begin(), now.tufts.end(), [](const auto& t) { return t.cut; }))
        << "the grass stands again after the reset";
    EXPECT_LE(now.driven.size(), 2u) << "the lanes start afresh";
    const game::LawnPlan& lap = *sim->laps().lastLap();
    EXPECT_GT(lap.driven.size(), 100u);
    EXPECT_GT(std::count_if(lap.tufts.begin(), lap.tufts.end(), [](const auto& t) { return t.cut; }), 0);
}

// What a lap may leave standing inside the outline: the end of its last lane, past the end marker
// that ended it (the blades reach the marker and the field resets at once; the markers lie two
// units inside the field's ends). `slack`: how far round that end still counts.
bool PastTheLastEndMarker(const game::LawnPlan& lap, eng::Vec2 tuft, float slack) {
    if (std::fabs(tuft.x - lap.mowerAt.x) > lap.cutWidth * 0.5f + slack) return false;
    const bool up = lap.mowerHeading.y > 0.0f;
    float edge = up ? 1e9f : -1e9f; // the near side of the end marker ahead
    for (const auto& marker : lap.endMarkers)
        for (const eng::Vec2& p : marker)
            edge = up ? std::min(edge, p.y) : std::max(edge, p.y);
    return up ? tuft.y >= edge - slack : tuft.y <= edge + slack;
}

// At most this many tufts stand between the lanes after a lap: stray ones, never a strip.
constexpr size_t kStray = 3;

// The lap a designer looks at to see that wide cuts leave no standing strip between lanes: every
// part at level 4, the first lap (begun on level 0's first lane) let go by, then one whole lap.
// Inside the outline every tuft is cut but for the end of the last lane and a stray tuft or two,
// on the lap's plan and on its picture.
TEST_F(LawnMap, ALapWithEveryPartAtLevelFourLeavesNoStandingStripInsideTheOutline) {
    Do("level blade 4\nlevel bracket 4\nlevel tyre 4\nlevel thruster 4\nlevel engine 4");
    ASSERT_TRUE(RunUntil(120.0, [&] { return sim->state().resets() == 2; })) << "two laps end";
    Do("map-lap " + Path("lap.png") + " 600");
    const game::LawnPlan& lap = *sim->laps().lastLap();
    ASSERT_EQ(lap.outlines.size(), 1u);
    const game::LawnPlan::Rect field = lap.outlines[0];
    const auto inside = [&](eng::Vec2 p) {
        return p.x >= field.min.x && p.x <= field.max.x && p.y >= field.min.y && p.y <= field.max.y;
    };
    std::vector<eng::Vec2> standing;
    int lastLaneEnd = 0;
    for (const game::LawnPlan::Tuft& t : lap.tufts) {
        if (t.cut || !inside(t.at)) continue;
        if (PastTheLastEndMarker(lap, t.at, lap.tuftSpacing)) {
            ++lastLaneEnd;
        } else {
            standing.push_back(t.at);
        }
    }
    // Where a turn's inner corner meets the next lane at the lawn's end a stray tuft may stand
    // (here one, at the far end between the first two lanes); a strip would be dozens.
    EXPECT_LE(standing.size(), kStray)
        << standing.size() << " tufts stand between the lanes, the first at "
        << (standing.empty() ? 0.0f : standing[0].x) << ", " << (standing.empty() ? 0.0f : standing[0].y);
    RecordProperty("standingBetweenLanes", static_cast<int>(standing.size()));
    EXPECT_LT(lastLaneEnd, static_cast<int>(lap.tufts.size()) / 50) << "the last lane's end is a sliver";
    RecordProperty("standingAtTheLastLanesEnd", lastLaneEnd);

    // On the picture: no more standing grass inside the outline than the stray tufts show, but
    // round the last lane's end.
    const Picture map(folder.path() / "lap.png");
    const eng::PlanView view = game::LawnMapView(lap, 600);
    ASSERT_EQ(map.width, view.width());
    const eng::Vec2 a = view.ToPixel(eng::Vec2(field.min.x, field.max.y));
    const eng::Vec2 b = view.ToPixel(eng::Vec2(field.max.x, field.min.y));
    int green = 0, straw = 0;
    for (int y = static_cast<int>(a.y) + 1; y < static_cast<int>(b.y); ++y)
        for (int x = static_cast<int>(a.x) + 1; x < static_cast<int>(b.x); ++x) {
            const Rgba p = map.At(eng::Vec2(static_cast<float>(x), static_cast<float>(y)));
            // A standing tuft's disc reaches a little round it.
            const eng::Vec2 ground =
                view.ToPlane(eng::Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            if (PastTheLastEndMarker(lap, ground, lap.tuftSpacing * 2.0f)) continue;
            green += p == Bytes(game::kMapStandingTuft);
            straw += p == Bytes(game::kMapCutTuft);
        }
    const float tuftDisc = 3.2f * std::pow(view.ToPixels(lap.tuftSpacing * 0.7f), 2.0f);
    EXPECT_LE(green, static_cast<float>(kStray) * tuftDisc) << "no standing strip shows between the lanes";
    EXPECT_GT(straw, (b.x - a.x) * (b.y - a.y) * 0.5f) << "cut grass covers the lawn";
}

TEST_F(LawnMap, ALineWithBadArgumentsIsRefusedWithItsNumber) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"map", "line 3: 'map' takes 1 to 2 argument(s), got 0 (map FILE.png [SIZE])"},
        {"map a.png 64 64", "line 3: 'map' takes 1 to 2 argument(s), got 3 (map FILE.png [SIZE])"},
        {"map a.png big", "line 3: 'map': 'big' is not an integer"},
        {"map a.png 15", "line 3: 'map': '15' is not a map size: its longer side is 16 to 4096 pixels"},
        {"map-lap a.png 4097",
         "line 3: 'map-lap': '4097' is not a map size: its longer side is 16 to 4096 pixels"},
        {"map-lap a.png -5",
         "line 3: 'map-lap': '-5' is not a map size: its longer side is 16 to 4096 pixels"},
    };
    for (const Case& c : cases) {
        try {
            ParseLine(c.line, 3);
            ADD_FAILURE() << c.line << ": accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    EXPECT_NO_THROW(ParseLine("map a.png", 3));
    EXPECT_NO_THROW(ParseLine("map-lap a.png 16", 3));
}

} // namespace
} // namespace sim::test
