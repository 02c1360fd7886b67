// The next lawn in the designer's scene, through the simulator's script lines: "All max" and the
// New lawn button once every part is at level 4 (and not before), what the new lawn starts
// afresh and what it keeps, across a restart, and the lawn's multiplier on every payment.
#include "game/data/LawnRules.h"
#include "tests/e2e/sim/SimWorld.h"

namespace sim::test {
namespace {

using nlohmann::json;

class NewLawnSim : public SimWorld {
protected:
    // The old session is destroyed before the next one starts, so the state read afterwards comes
    // from what was stored and not from the old session's memory.
    void Restart() {
        sim.reset();
        Start();
        Do("frames 1");
    }
    // A test calls this before the new-lawn line, which throws a ScriptError while any part is
    // still below level 4.
    void AllMax() {
        Do("level blade 4\nlevel bracket 4\nlevel tyre 4\nlevel thruster 4\nlevel engine 4\nrun 4");
    }
    json Settings() { return json::parse(Do("settings")); }
};

TEST_F(NewLawnSim, OnlyEveryPartAtLevelFourShowsAllMaxAndTheNewLawnButton) {
    // Four of the five parts are at level 4 and the engine is left out, so a check that missed a
    // single part would show here.
    Do("money 5000\nlevel blade 4\nlevel bracket 4\nlevel tyre 4\nlevel thruster 4\nrun 4");
    EXPECT_NE(State()["priceText"], "All max");
    EXPECT_THROW(Do("new-lawn"), ScriptError) << "the engine is still below level 4";
    Do("level engine 4\nrun 4");
    const json s = State();
    EXPECT_EQ(s["priceText"], "All max");
    EXPECT_EQ(s["buyInteractable"], false) << "nothing left to buy: the button is disabled";
    // A finger wide on a 360 × 640 CSS pixel phone at a device pixel ratio of 3.
    sim->session().engine().screen().SetSize(1080, 1920);
    Do("frames 1");
    // The scale of 1/3 turns screen pixels into CSS pixels: the 48 asked for below are 144 of the
    // screen's 1080.
    const eng::Vec2 button = CssSizeOf("HUD/NewLawn/Button", 1.0f / 3.0f);
    EXPECT_GE(button.x, 48.0f);
    EXPECT_GE(button.y, 48.0f);
}

TEST_F(NewLawnSim, ANewLawnStartsTheProgressAfreshAndKeepsTheHintsTheSettingsAndTheCount) {
    // The tap, the two purchases and the collect carry the goals on to merge1, so finding buy2
    // later proves that they started again.
    Do("money 5000\ndown 0.5 0.3\nup 0.5 0.3\nbuy\nbuy\nrun 0.1\ncollect");
    ASSERT_EQ(State()["goal"]["id"], "merge1");
    Do("settings-open\ntoggle sound\nsettings-close");
    AllMax();
    Do("new-lawn\nframes 1");
    // Run on the state at once and again after a restart, so the stored lawn must match the one in
    // memory. Money is checked apart, at once only.
    const auto fresh = [&](const json& s, const char* when) {
        EXPECT_EQ(s["lawnNumber"], 2) << when;
        EXPECT_EQ(s["earnMultiplier"], 2.0) << when << ": the designer's multiplier of the second lawn";
        for (const auto& [part, lv] : s["levels"].items())
            EXPECT_EQ(lv, 0) << when << ": " << part;
        EXPECT_EQ(s["buyTimes"], 1) << when;
        EXPECT_EQ(s["buyable"].size(), 5u) << when << ": every part is on sale again";
        for (const auto& slot : s["slots"])
            EXPECT_EQ(slot["partType"], "None") << when;
        EXPECT_EQ(s["goal"]["id"], "buy2") << when << ": the goals start again";
        EXPECT_EQ(s["sound"], false) << when << ": the settings stay";
    };
    const json s = State();
    fresh(s, "at once");
    EXPECT_LT(s["money"].get<int>(), 100) << "the money starts again";
    const json kept = Settings();
    // The hint is read from the stored settings.
    EXPECT_EQ(kept["hintBuy"], 1) << "the hints done stay done";
    EXPECT_EQ(kept["lawnNumber"], 2);
    Restart();
    fresh(State(), "after a restart");
}

TEST_F(NewLawnSim, AResetClearsTheLawnTheGoalsAndTheTimeOfLastPlayAndKeepsTheSettings) {
    Do("money 5000\ndown 0.5 0.3\nup 0.5 0.3\nbuy\nbuy\nrun 0.1\ncollect");
    AllMax();
    // The reset needs something to undo: lawn 2 with its multiplier of 2. One toggle each leaves
    // sound off and vibration on, the values expected to survive it.
    Do("new-lawn\nframes 1\nsettings-open\ntoggle sound\ntoggle vibration\nrun 0.1");
    settings->SetText("lastPlayed", "4102444800000"); // a time far ahead, to see it go
    Do("reset-progress\nframes 1");
    const json s = State();
    EXPECT_EQ(s["lawnNumber"], 1);
    EXPECT_EQ(s["earnMultiplier"], 1.0);
    EXPECT_EQ(s["goal"]["id"], "buy2");
    EXPECT_EQ(s["goal"]["progress"], 0);
    EXPECT_EQ(s["sound"], false) << "the settings stay";
    const json kept = Settings();
    EXPECT_EQ(kept["Sound"], 0);
    EXPECT_EQ(kept["Haptic"], 1);
    // The key itself must be gone, unlike after a new lawn, where it stays at 1.
    EXPECT_FALSE(kept.contains("hintBuy")) << "the hints go with the progress";
    EXPECT_NE(kept["lastPlayed"], "4102444800000") << "the old time went; the new game wrote its own";
}

TEST_F(NewLawnSim, TheLawnsMultiplierAppliesToEveryPayment) {
    AllMax();
    Do("new-lawn\nframes 1");
    // Taken once the new lawn runs, so the money it starts with does not count as earned.
    const int start = State()["money"].get<int>();
    Do("run 5");
    const int earned = State()["money"].get<int>() - start;
    EXPECT_GT(earned, 0);
    // A single payment left at 15 would leave a remainder of 15 here.
    EXPECT_EQ(earned % 30, 0) << "each payment is the blade's 15 times the second lawn's 2";
    EXPECT_EQ(game::Multiplied(15, 2.0f), 30);
    // The product is far above what 32 bits hold, so it stops at the largest value instead of
    // wrapping round.
    EXPECT_EQ(game::Multiplied(INT32_MAX, 24.0f), INT32_MAX) << "held at 32 bits";
}

} // namespace
} // namespace sim::test
