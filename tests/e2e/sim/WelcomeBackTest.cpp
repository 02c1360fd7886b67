// The welcome back in the designer's scene, through the simulator's script lines: what it offers
// after a normal absence, none, a clock set back, a stored time from the future, an unreadable
// one and an absence past the cap; that collecting pays once and an offer not collected is made
// again after a restart; that the game waits while it shows; and that the time of last play is
// kept as play goes on and ends.
#include "engine/core/Log.h"
#include "tests/e2e/sim/SimWorld.h"

namespace sim::test {
namespace {

using nlohmann::json;

constexpr std::int64_t kLast = 1767225600000; // the stored time of last play
// The designer's rate at blade level 2 with the bracket's three blades: 110 × 3 a second, a
// twentieth of it kept while away.
constexpr double kAwayPerSecond = 110.0 * 3 * 0.05;

class WelcomeBackSim : public SimWorld {
protected:
    void SetUp() override {}
    /// Starts on a store whose last play was at `stored` (nothing: none), the clock at `now`.
    void StartAt(std::optional<std::string> stored, std::int64_t now) {
        sim.reset();
        if (stored) settings->SetText("lastPlayed", *stored);
        settings->SetInt("daopian", 2);
        settings->SetInt("zhijia", 2);
        settings->SetInt("Money", 100);
        game::SessionOptions options = Options();
        options.clockStartMs = now;
        StartSession(options);
        Do("frames 1");
    }
    bool LogHas(const json& state, const std::string& part) {
        for (const auto& line : state["log"])
            if (line.get<std::string>().find(part) != std::string::npos) return true;
        return false;
    }
    std::int64_t StoredLastPlayed() { return std::stoll(settings->GetText("lastPlayed").value_or("0")); }
};

TEST_F(WelcomeBackSim, OffersWhatTheMowerEarnedAndNothingWhenTheTimeCannotBeRight) {
    const struct Case {
        const char* what;
        std::optional<std::string> stored;
        std::int64_t now;
        json away;
        const char* logged; ///< part of a log line, or "" for none expected
    } cases[] = {
        {"ten minutes away", std::to_string(kLast), kLast + 600000, json(int(kAwayPerSecond * 600)), "600 s"},
        {"no absence", std::to_string(kLast), kLast, nullptr, ""},
        {"a first start", std::nullopt, kLast, nullptr, ""},
        {"the clock set back", std::to_string(kLast), kLast - 600000, nullptr, "it was set back"},
        {"a stored time in the future", "4102444800000", kLast, nullptr, "the stored time is in the future"},
        {"an unreadable time", "yesterday", kLast, nullptr, "cannot be read"},
        {"longer than the cap", std::to_string(kLast), kLast + 36000000, json(int(kAwayPerSecond * 7200)),
         "the most it counts"},
    };
    for (const Case& c : cases) {
        sim.reset();
        settings->ClearExcept([](std::string_view) { return false; }); // each case from an empty store
        StartAt(c.stored, c.now);
        const json s = State();
        EXPECT_EQ(s["away"], c.away) << c.what;
        if (*c.logged) {
            EXPECT_TRUE(LogHas(s, c.logged)) << c.what << ": " << s["log"];
        }
        if (c.away.is_null()) {
            EXPECT_THROW(Do("collect-away"), ScriptError) << c.what;
            // Nothing broke: the time of last play is the clock's now, and play goes on.
            EXPECT_GE(StoredLastPlayed(), c.now) << c.what;
            Do("run 1");
            EXPECT_GT(State()["time"].get<double>(), 0.5) << c.what;
        }
    }
}

TEST_F(WelcomeBackSim, CollectingPaysOnceAndAnOfferNotCollectedIsMadeAgain) {
    const int offer = int(kAwayPerSecond * 600);
    StartAt(std::to_string(kLast), kLast + 600000);
    ASSERT_EQ(State()["away"], offer);
    Do("run 5");
    EXPECT_EQ(State()["money"], 100) << "the game waits while the welcome back shows";
    EXPECT_EQ(State()["time"], 0.0);
    EXPECT_EQ(StoredLastPlayed(), kLast) << "kept while the offer waits";

    // Closed (or killed) before collecting: the same absence is offered again, a little longer.
    sim->session().EndPlay();
    StartAt(std::nullopt, kLast + 600000);
    ASSERT_EQ(State()["away"], offer);
    Do("collect-away");
    json s = State();
    EXPECT_EQ(s["away"], nullptr);
    EXPECT_EQ(s["money"], 100 + offer);
    EXPECT_GE(StoredLastPlayed(), kLast + 600000) << "written with the money, in one step";
    Do("run 2");
    EXPECT_GT(State()["money"].get<int>(), 100 + offer) << "play goes on";

    // Collected once: a restart at once offers nothing more.
    sim->session().EndPlay();
    StartAt(std::nullopt, StoredLastPlayed());
    EXPECT_EQ(State()["away"], nullptr);
}

TEST_F(WelcomeBackSim, TheTimeOfLastPlayIsWrittenOnceAMinuteAndWhenPlayEnds) {
    StartAt(std::nullopt, kLast);
    EXPECT_EQ(StoredLastPlayed(), kLast) << "written at the start";
    Do("run 30");
    EXPECT_LT(StoredLastPlayed(), kLast + 1000) << "not every frame";
    Do("run 31");
    EXPECT_GE(StoredLastPlayed(), kLast + 60000) << "once a minute";
    Do("run 10");
    sim->session().EndPlay();
    EXPECT_GE(StoredLastPlayed(), kLast + 71000) << "and with the end of play";
}

TEST_F(WelcomeBackSim, TheCollectButtonIsAFingerWideOnASmallPhone) {
    StartAt(std::to_string(kLast), kLast + 600000);
    sim->session().engine().screen().SetSize(1080, 1920);
    Do("frames 1");
    const eng::Vec2 button = CssSizeOf("HUD/WelcomeBack/Panel/Collect", 1.0f / 3.0f);
    EXPECT_GE(button.x, 48.0f);
    EXPECT_GE(button.y, 48.0f);
}

} // namespace
} // namespace sim::test
