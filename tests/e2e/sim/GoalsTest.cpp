// The goals in the designer's scene and list, played through the simulator's script lines: they
// come one at a time in the list's order, count from their start, pay their reward when
// collected, are saved across a restart, and their bar is readable and its button a finger wide
// on a small phone.
#include "engine/core/Object.h"
#include "engine/ui/TextLabel.h"
#include "tests/e2e/sim/SimWorld.h"

namespace sim::test {
namespace {

using game::PartType;
using nlohmann::json;

class GoalsSim : public SimWorld {
protected:
    /// Ends the run (a closed window) and starts again on the same store.
    void Restart() {
        sim.reset();
        Start();
        Do("frames 1");
    }
    json Goal() { return State()["goal"]; }
    int Money() { return State()["money"].get<int>(); }
    std::string Words(const char* path) {
        eng::Object* o = sim->session().runtime().scene().Find(path);
        auto* label = o ? o->GetComponentInChildren<eng::TextLabel>(true) : nullptr;
        return label && o->activeInHierarchy() ? label->text() : "";
    }
    /// Collects the finished goal and checks that its reward was paid.
    void CollectAndCheckReward() {
        const json goal = Goal();
        const int before = Money();
        Do("collect");
        EXPECT_EQ(Money(), before + goal["reward"].get<int>()) << goal["id"];
        EXPECT_NE(Goal()["id"], goal["id"]) << "the next goal follows";
    }
};

TEST_F(GoalsSim, TheGoalsComeInTheListsOrderAndPayTheirRewards) {
    Do("money 5000\nrun 0.5"); // past the first-time tap hint, under which the bar makes way
    Do("down 0.5 0.3\nup 0.5 0.3\nrun 0.2");
    EXPECT_EQ(Goal(), json({{"id", "buy2"}, {"progress", 0}, {"target", 2}, {"reward", 30}}));
    Do("buy");
    EXPECT_EQ(Goal()["progress"], 1);
    EXPECT_EQ(Words("HUD/Goal/Bar/Words"), "Buy 2 parts  1/2");
    EXPECT_THROW(Do("collect"), ScriptError) << "not finished yet";
    Do("buy\nrun 0.1");
    EXPECT_EQ(Words("HUD/Goal/Collect"), "Collect 30$");
    CollectAndCheckReward();

    // A merge, counted from this goal's start (the purchases before it count for nothing).
    EXPECT_EQ(Goal(), json({{"id", "merge1"}, {"progress", 0}, {"target", 1}, {"reward", 60}}));
    Place(3, PartType::LunTai, 1);
    Place(4, PartType::LunTai, 1);
    Do("drag 4 3\nrun 0.1");
    EXPECT_EQ(Goal()["progress"], 1);
    CollectAndCheckReward();

    // A part onto the mower.
    EXPECT_EQ(Goal()["id"], "upgrade1");
    Do("drag 3 lawn\nrun 1");
    EXPECT_EQ(State()["levels"]["LunTai"], 2);
    EXPECT_EQ(Goal()["progress"], 1);
    CollectAndCheckReward();

    // Earnings: the blades' money since the goal started.
    EXPECT_EQ(Goal()["id"], "earn1k");
    const int start = Money();
    ASSERT_TRUE(RunUntil(600, [&] { return Goal()["progress"] == 1000; }));
    EXPECT_GE(Money() - start, 1000);
    CollectAndCheckReward();
    EXPECT_EQ(Goal()["id"], "buy5");
}

TEST_F(GoalsSim, TheGoalAndItsProgressAreSavedAcrossARestart) {
    Do("money 5000\nbuy");
    Restart();
    EXPECT_EQ(Goal()["id"], "buy2");
    EXPECT_EQ(Goal()["progress"], 1) << "the count so far is kept";
    Do("buy\nrun 0.1\ncollect");
    const int money = Money();
    Restart();
    EXPECT_EQ(Goal(), json({{"id", "merge1"}, {"progress", 0}, {"target", 1}, {"reward", 60}}));
    EXPECT_EQ(Money(), money) << "the reward collected stays collected";
}

TEST_F(GoalsSim, TheBarSitsUnderTheMoneyAndItsButtonIsAFingerWideOnASmallPhone) {
    // 360 × 640 CSS pixels at a device pixel ratio of 3.
    sim->session().engine().screen().SetSize(1080, 1920);
    Do("money 5000\ndown 0.5 0.3\nup 0.5 0.3\nbuy\nbuy\nrun 0.1");
    const eng::Vec2 button = CssSizeOf("HUD/Goal/Collect", 1.0f / 3.0f);
    EXPECT_GE(button.x, 48.0f);
    EXPECT_GE(button.y, 48.0f);
    eng::Scene& scene = sim->session().runtime().scene();
    EXPECT_LT(scene.Find("HUD/Goal")->transform().position().y,
              scene.Find("HUD/Money")->transform().position().y);
}

} // namespace
} // namespace sim::test
