// The settings panel in the designer's scene, driven by the simulator's script lines through
// the pointer pipeline: it pauses the game, switches sound, vibration and large text, resets the progress in
// two steps, and its gear and buttons are large enough for a finger on a small phone.
#include "game/workshop/SettingsPanel.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextScale.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/LargeText.h"
#include "tests/e2e/sim/SimWorld.h"

namespace sim::test {
namespace {

using nlohmann::json;

class SettingsSim : public SimWorld {
protected:
    json Settings() { return json::parse(Do("settings")); }
};

TEST_F(SettingsSim, AnOpenPanelHoldsTheMowerAndTheEarningsAndClosingGoesOn) {
    Do("run 3");
    const json before = State();
    ASSERT_GT(before["money"].get<int>(), 0) << "earning before the panel opens";
    Do("settings-open\nrun 5");
    const json held = State();
    EXPECT_EQ(held["money"], before["money"]);
    EXPECT_NEAR(held["mower"]["z"].get<double>(), before["mower"]["z"].get<double>(), 0.2);
    EXPECT_NEAR(held["time"].get<double>(), before["time"].get<double>(), 0.05) << "game time stands still";
    Do("settings-close\nrun 3");
    EXPECT_GT(State()["money"].get<int>(), held["money"].get<int>());
}

TEST_F(SettingsSim, TheSwitchesWriteTheirKeysAndShowTheirState) {
    Do("settings-open");
    EXPECT_EQ(LabelOf("HUD/Settings/Panel/Sound"), "Sound: On");
    EXPECT_EQ(LabelOf("HUD/Settings/Panel/Vibration"), "Vibration: Off") << "no phone: absent is off";
    Do("toggle sound\ntoggle vibration");
    EXPECT_EQ(Settings()["Sound"], 0);
    EXPECT_EQ(Settings()["Haptic"], 1);
    EXPECT_EQ(State()["sound"], false);
    EXPECT_EQ(LabelOf("HUD/Settings/Panel/Sound"), "Sound: Off");
    EXPECT_EQ(LabelOf("HUD/Settings/Panel/Vibration"), "Vibration: On");
    Do("toggle sound\ntoggle vibration");
    EXPECT_EQ(Settings()["Sound"], 1);
    EXPECT_EQ(Settings()["Haptic"], 0);
    EXPECT_THROW(Do("toggle music"), ScriptError);
}

TEST_F(SettingsSim, LargeTextIsAStoredSwitchThatEnlargesEveryLabelAndOutlivesAReset) {
    Do("settings-open");
    EXPECT_EQ(LabelOf("HUD/Settings/Panel/LargeText"), "Large text: Off") << "off until the player asks";
    EXPECT_FLOAT_EQ(eng::TextScaleOf(sim->session().runtime()), 1.0f);
    Do("toggle large-text");
    EXPECT_EQ(Settings()["largeText"], 1);
    EXPECT_EQ(LabelOf("HUD/Settings/Panel/LargeText"), "Large text: On");
    EXPECT_FLOAT_EQ(eng::TextScaleOf(sim->session().runtime()), game::kLargeTextScale);
    Do("reset-progress\nrun 0.5");
    EXPECT_FLOAT_EQ(eng::TextScaleOf(sim->session().runtime()), game::kLargeTextScale)
        << "a setting, not progress";
    EXPECT_EQ(Settings()["largeText"], 1);
    Do("settings-open\ntoggle large-text");
    EXPECT_EQ(Settings()["largeText"], 0);
    EXPECT_FLOAT_EQ(eng::TextScaleOf(sim->session().runtime()), 1.0f);
}

TEST_F(SettingsSim, AStoredLargeTextIsTakenAtTheStartAndAnOddValueIsMendedIntoItsRange) {
    struct Case {
        int stored;
        int mended;
    };
    for (const Case c : {Case{1, 1}, Case{0, 0}, Case{7, 1}, Case{-3, 0}}) {
        SCOPED_TRACE(c.stored);
        Start([&](eng::SettingsStore& s) { s.SetInt("largeText", c.stored); });
        Do("frames 1");
        EXPECT_EQ(Settings()["largeText"], c.mended);
        EXPECT_FLOAT_EQ(eng::TextScaleOf(sim->session().runtime()), c.mended ? game::kLargeTextScale : 1.0f);
    }
}

TEST_F(SettingsSim, ResetAsksFirstAndForgetsTheAnswerAfterThreeSeconds) {
    Do("money 500\nsettings-open");
    const std::string reset = "HUD/Settings/Panel/Reset";
    const auto p = sim->gestures().ScreenPointOf("reset");
    ASSERT_TRUE(p);
    sim->gestures().Tap(*p);
    EXPECT_EQ(LabelOf(reset.c_str()), "Sure?");
    Do("run 3.2"); // real time runs on while the game's time is held
    EXPECT_EQ(LabelOf(reset.c_str()), "Reset progress");
    sim->gestures().Tap(*p);
    EXPECT_EQ(State()["money"], 500) << "one tap after the wait asks again; nothing is lost";
}

TEST_F(SettingsSim, ResetClearsTheProgressKeepsTheSettingsAndStartsTheGameAfresh) {
    store.SetText("daopian:unreadable", "9.5"); // a mended value kept aside is progress too
    store.SetText("window", "540x1170");        // a key the game does not know is no progress
    Do("money 5000\nlevel DaoPian 2\nbuy\nrun 0.5\nsettings-open\ntoggle sound\ntoggle vibration");
    ASSERT_NE(State()["slots"][0]["partType"], "None");
    Do("reset-progress\nrun 0.5");
    const json s = State();
    EXPECT_EQ(s["money"], 0);
    EXPECT_EQ(s["levels"]["DaoPian"], 0);
    EXPECT_EQ(s["buyTimes"], 1);
    EXPECT_EQ(s["slots"][0]["partType"], "None");
    EXPECT_EQ(s["sound"], false) << "the player's switches stay as they were set";
    const json keys = Settings();
    EXPECT_FALSE(keys.contains("daopian:unreadable"));
    EXPECT_EQ(keys.value("window", ""), "540x1170");
    EXPECT_EQ(keys.value("Sound", -1), 0);
    EXPECT_EQ(keys.value("Haptic", -1), 1);
    EXPECT_EQ(keys.value("Money", -1), 0) << "the fresh game writes its own start";
    EXPECT_FALSE(sim->session().runtime().scene().FindObjectOfType<game::SettingsPanel>()->isOpen());
    Do("run 3");
    EXPECT_GT(State()["money"].get<int>(), 0) << "and plays";
}

// A part dropped on the mower sets its level a moment after it lands; a reset confirmed in that
// very frame used to be cleared first and then written over by the landing, so the fresh game
// started with the part's level. Every frame around the landing is tried.
TEST_F(SettingsSim, AResetConfirmedInTheFrameAPartLandsLeavesNothingOfTheOldGame) {
    const std::string drop = "money 5000\nbuy\ndrag 0 lawn";
    Do(drop);
    int landing = 0; // frames from the end of the drag until the level is set
    const json unchanged = State()["levels"];
    while (State()["levels"] == unchanged) {
        ASSERT_LT(++landing, 600) << "the part never landed";
        Do("frames 1");
    }
    const auto empty = [](eng::SettingsStore& store) { store.Clear(); }; // a first start
    Start(empty);
    Do("frames 32");
    const json fresh = Settings(); // what a new game has stored after as many frames
    // The settings tap and the two taps of the reset take a frame each: the last one confirms.
    for (int before = std::max(0, landing - 6); before <= landing; ++before) {
        SCOPED_TRACE("confirmed " + std::to_string(before + 3) + " frames after the drop, landing after " +
                     std::to_string(landing));
        Start(empty);
        Do(drop + "\nframes " + std::to_string(before) + "\nsettings-open\nreset-progress\nframes 30");
        const json s = State();
        for (const auto& [part, lv] : s["levels"].items())
            EXPECT_EQ(lv, 0) << part;
        EXPECT_EQ(s["money"], 0);
        EXPECT_EQ(s["buyTimes"], 1);
        // The time of last play is the clock's, which goes on through a reset; nothing else differs.
        json now = Settings();
        json first = fresh;
        EXPECT_TRUE(now.contains("lastPlayed"));
        now.erase("lastPlayed");
        first.erase("lastPlayed");
        EXPECT_EQ(now, first);
    }
}

TEST_F(SettingsSim, TheGearAndTheButtonsAreAFingerWideOnASmallPhone) {
    // 360 × 640 CSS pixels at a device pixel ratio of 3.
    sim->session().engine().screen().SetSize(1080, 1920);
    Do("frames 1");
    auto cssSize = [&](const char* path) { return CssSizeOf(path, 1.0f / 3.0f); };
    const eng::Vec2 gear = cssSize("HUD/Settings/Gear");
    EXPECT_GE(gear.x, 48.0f);
    EXPECT_GE(gear.y, 48.0f);
    // Beside the money display, not over it: their boxes share no point.
    eng::Scene& scene = sim->session().runtime().scene();
    const eng::Vec3 g = scene.Find("HUD/Settings/Gear")->transform().position();
    const eng::Vec3 gs = scene.Find("HUD/Settings/Gear")->GetComponent<eng::TriggerVolume>()->size;
    const eng::Vec3 m = scene.Find("HUD/Money/Backdrop")->transform().position();
    const eng::Vec3 ms = scene.Find("HUD/Money/Backdrop")->GetComponent<eng::MeshRenderer>()->shape->size;
    EXPECT_TRUE(std::fabs(g.x - m.x) > (gs.x + ms.x) / 2 || std::fabs(g.y - m.y) > (gs.y + ms.y) / 2);
    Do("settings-open");
    for (const char* b :
         {"HUD/Settings/Panel/Sound", "HUD/Settings/Panel/Vibration", "HUD/Settings/Panel/LargeText",
          "HUD/Settings/Panel/Reset", "HUD/Settings/Panel/Close"}) {
        const eng::Vec2 size = cssSize(b);
        EXPECT_GE(size.x, 48.0f) << b;
        EXPECT_GE(size.y, 48.0f) << b;
    }
}

} // namespace
} // namespace sim::test
