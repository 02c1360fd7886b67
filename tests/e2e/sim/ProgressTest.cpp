// What the player paid for across restarts, on the designer's scene: the workshop grid after each
// road that changes it, a drop or a refund still under way when the game stops, parts flying to
// the mower while another is dropped, a gesture cut short by the boost, stored values that cannot
// be right, and a store that stops taking writes.
#include "engine/core/Log.h"
#include "game/data/DataManager.h"
#include "game/data/StoredKeys.h"
#include "game/run/GameManager.h"
#include "game/workshop/ItemPanelCtr.h"
#include "tests/common/SourceTree.h"
#include "tests/e2e/sim/SimWorld.h"

#include <climits>

namespace sim::test {
namespace {

using game::PartType;
using nlohmann::json;

/// A store in front of a memory one that can be made to refuse every write, as a full disk does.
class FlakyStore final : public eng::SettingsStore {
public:
    explicit FlakyStore(eng::SettingsStore& inner) : _inner(inner) {}
    bool failing = false;

    bool Has(std::string_view key) const override { return _inner.Has(key); }
    std::optional<std::int32_t> GetInt(std::string_view key) const override { return _inner.GetInt(key); }
    std::optional<float> GetFloat(std::string_view key) const override { return _inner.GetFloat(key); }
    std::optional<std::string> GetText(std::string_view key) const override { return _inner.GetText(key); }
    void SetInt(std::string_view key, std::int32_t value) override { Check(), _inner.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { Check(), _inner.SetFloat(key, value); }
    void SetText(std::string_view key, std::string_view value) override {
        Check(), _inner.SetText(key, value);
    }
    std::vector<eng::SettingEntry> All() const override { return _inner.All(); }
    void Clear() override { Check(), _inner.Clear(); }
    void Commit(const std::vector<eng::SettingEntry>& writes) override {
        Check();
        _inner.Commit(writes);
    }

private:
    void Check() const {
        if (failing) throw eng::SettingsError("test: no space left on device", "the disk is full");
    }
    eng::SettingsStore& _inner;
};

class ProgressSim : public SimWorld {
protected:
    void SetUp() override { Restart(); }
    /// Ends the run (as a closed window or a killed process would) and starts a new one on the
    /// same store.
    void Restart(const std::function<void(eng::SettingsStore&)>& prepare = {}) {
        sim.reset();
        Start(prepare);
        Do("frames 1");
    }
    std::vector<game::ItemPanelCtr*> Slots() {
        return game::GameManager::Instance()->inputPanel->GetComponentsInChildren<game::ItemPanelCtr>(true);
    }
    /// Puts a part into a slot and saves it, as a purchase does.
    void Place(size_t slot, PartType t, int lv) {
        Slots().at(slot)->SetData(game::ItemPanelData{t, lv});
        Slots().at(slot)->SaveGrid();
    }
    /// What the player owns: the grid, the levels, the money and the count.
    json Owned() {
        const json s = State();
        return {{"slots", s["slots"]},
                {"levels", s["levels"]},
                {"money", s["money"]},
                {"buyTimes", s["buyTimes"]}};
    }
    json Slot(size_t i) { return State()["slots"][i]; }
    static json Part(const char* type, int lv) { return {{"partType", type}, {"lv", lv}}; }
};

TEST_F(ProgressSim, EveryRoadThatChangesASlotIsThereAgainAfterARestart) {
    struct Road {
        const char* name;
        std::function<void()> run;
    };
    const Road roads[] = {
        {"buy", [this] { Do("money 100\nbuy\nbuy\nrun 0.1"); }},
        {"merge",
         [this] {
             Place(0, PartType::DaoPian, 2);
             Place(1, PartType::DaoPian, 2);
             Do("drag 0 1\nrun 0.2");
         }},
        {"move",
         [this] {
             Place(0, PartType::ZhiJia, 3);
             Do("drag 0 7\nrun 0.2");
         }},
        {"discard",
         [this] {
             Place(0, PartType::LunTai, 2);
             Do("money 0\ndrag 0 trash\nrun 0.5");
         }},
        {"drop on the mower",
         [this] {
             Place(3, PartType::YinQing, 2);
             Do("drag 3 lawn\nrun 0.6");
         }},
        {"fill all", [this] { Do("fill-all 3"); }},
        {"fill a line", [this] { Do("fill-line 1 TuiJinQi"); }},
    };
    for (const Road& road : roads) {
        store = eng::MemorySettingsStore();
        Restart();
        road.run();
        const json before = Owned();
        EXPECT_EQ(before["slots"].size(), 15u);
        Restart();
        EXPECT_EQ(Owned(), before) << road.name;
        EXPECT_EQ(State()["slotsShown"],
                  [&] {
                      json shown = json::array();
                      for (const json& slot : before["slots"])
                          shown.push_back(slot["partType"] != "None");
                      return shown;
                  }())
            << road.name << ": every restored part is drawn in its slot";
    }
}

TEST_F(ProgressSim, APartInTheAirOrARefundNotYetPaidWhenTheRunEndsIsThereAfterTheRestart) {
    Place(0, PartType::DaoPian, 3);
    Place(1, PartType::LunTai, 3);
    Do("money 0\ndrag 0 lawn\ndrag 1 trash");
    EXPECT_EQ(State()["levels"]["DaoPian"], 0) << "still flying";
    EXPECT_EQ(State()["money"], 0) << "not yet paid";
    Restart();
    const json s = State();
    EXPECT_EQ(s["levels"]["DaoPian"], 3);
    EXPECT_EQ(s["money"], 23) << "23 × 0.25 × 2^(3 − 1)";
    EXPECT_EQ(s["slots"][0]["partType"], "None");
    EXPECT_EQ(s["slots"][1]["partType"], "None");
    Restart();
    EXPECT_EQ(State()["money"], 23) << "paid once, not at every start";
}

TEST_F(ProgressSim, ASecondDropWhileTheFirstFliesIsMeasuredAgainstItAndNeverLowersALevel) {
    // Slots 0 to 3 hold blades 1 to 4, 8 to 11 tyres 1 to 4.
    Do("run 1\nfill-all 4\ndrag 2 lawn\ndrag 1 lawn\nrun 1.5");
    json s = State();
    EXPECT_EQ(s["levels"]["DaoPian"], 3);
    EXPECT_EQ(s["slots"][1], Part("DaoPian", 2)) << "refused: back in its slot";
    EXPECT_EQ(s["slots"][2]["partType"], "None");
    Do("drag 11 lawn\ndrag 10 lawn\nrun 1.5");
    s = State();
    EXPECT_EQ(s["levels"]["LunTai"], 4);
    EXPECT_EQ(s["slots"][10], Part("LunTai", 3));
    EXPECT_EQ(s["buyable"], (json{"DaoPian", "ZhiJia", "TuiJinQi", "YinQing"})) << "tyres stay off the list";
}

TEST_F(ProgressSim, ABoostThatHidesTheWorkshopMidDragPutsThePartBackInItsSlot) {
    Place(0, PartType::LunTai, 1);
    Place(1, PartType::ZhiJia, 2);
    const auto slot1 = *sim->gestures().ScreenPointOf("1");
    const auto trash = *sim->gestures().ScreenPointOf("trash");
    Do("drag 0 lawn");
    sim->gestures().Down(slot1);
    sim->gestures().Move((slot1 + trash) * 0.5f);
    sim->gestures().Move(trash);
    EXPECT_EQ(State()["dragging"], 1);
    EXPECT_TRUE(State()["trashHover"].get<bool>());
    ASSERT_TRUE(RunUntil(1.0, [&] { return !State()["workshopShown"].get<bool>(); })) << "the boost starts";
    json s = State();
    EXPECT_TRUE(s["dragging"].is_null());
    EXPECT_FALSE(s["trashHover"].get<bool>()) << "the trashcan closed";
    ASSERT_TRUE(RunUntil(5.0, [&] { return State()["workshopShown"].get<bool>(); })) << "the boost ends";
    sim->gestures().Up(trash);
    s = State();
    EXPECT_EQ(s["slots"][1], Part("ZhiJia", 2)) << "the late release throws nothing away";
    EXPECT_TRUE(s["slotsShown"][1].get<bool>()) << "drawn back in its slot";
    Do("money 100\nbuy\nrun 0.1");
    s = State();
    EXPECT_NE(s["slots"][0]["partType"], "None") << "the purchase takes the first really empty slot";
    EXPECT_EQ(s["slots"][1], Part("ZhiJia", 2));
}

TEST_F(ProgressSim, ACancelledTouchPutsThePartBackAtOnce) {
    Place(2, PartType::YinQing, 2);
    const auto from = *sim->gestures().ScreenPointOf("2");
    const auto lawn = *sim->gestures().ScreenPointOf("lawn");
    sim->gestures().Down(from);
    sim->gestures().Move((from + lawn) * 0.5f);
    sim->gestures().Move(lawn);
    EXPECT_FALSE(State()["slotsShown"][2].get<bool>()) << "carried over the lawn";
    Do("cancel");
    const json s = State();
    EXPECT_TRUE(s["dragging"].is_null());
    EXPECT_TRUE(s["slotsShown"][2].get<bool>());
    EXPECT_EQ(s["slots"][2], Part("YinQing", 2));
    EXPECT_EQ(s["levels"]["YinQing"], 0);
}

TEST_F(ProgressSim, StoredValuesThatCannotBeRightAreMendedOnceWithAWarningAndPlayGoesOn) {
    // A value of no kind: what a file or the browser's storage holds beyond the kinds.
    using Unfit = eng::UnfitValue;
    struct Case {
        const char* key;
        std::variant<eng::SettingValue, Unfit> stored;
        int used;
    };
    std::vector<Case> cases;
    for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"}) {
        cases.push_back({key, 5, 4});
        cases.push_back({key, 9, 4});
        cases.push_back({key, -1, 0});
        cases.push_back({key, INT_MIN, 0});
        cases.push_back({key, std::string("3"), 0});
        cases.push_back({key, 2.0f, 0});
        cases.push_back({key, Unfit{"3000000000", 1}, 4});
        cases.push_back({key, Unfit{"-3000000000", -1}, 0});
        cases.push_back({key, Unfit{"1.0e+300", 0}, 0});
    }
    cases.push_back({"Money", -5, 0});
    cases.push_back({"Money", INT_MIN, 0});
    cases.push_back({"Money", std::string("lots"), 0});
    cases.push_back({"Money", Unfit{"3000000000", 1}, INT_MAX});
    cases.push_back({"Money", Unfit{"-3000000000", -1}, 0});
    cases.push_back({"Money", Unfit{R"({"i":1.5})", 0}, 0});
    cases.push_back({"Money", Unfit{"garbage", 0}, 0});
    cases.push_back({"buyTimes", 0, 1});
    cases.push_back({"buyTimes", -7, 1});
    cases.push_back({"buyTimes", 1.5f, 1});
    cases.push_back({"buyTimes", Unfit{"5000000000", 1}, INT_MAX});
    // The switches and hints: a hint beyond 1 counts as done, anything of another kind is the default.
    for (const char* key : {"hintTap", "hintBuy", "hintUpgrade", "hintMerge"}) {
        cases.push_back({key, 7, 1});
        cases.push_back({key, -1, 0});
        cases.push_back({key, std::string("done"), 0});
        cases.push_back({key, Unfit{"3000000000", 1}, 1});
    }
    cases.push_back({"Sound", std::string("off"), 1});
    cases.push_back({"Sound", 0.5f, 1});
    cases.push_back({"Haptic", std::string("on"), 0});
    cases.push_back({"Haptic", Unfit{R"({"f":1e39})", 0}, 0});
    for (const Case& c : cases) {
        store = eng::MemorySettingsStore();
        eng::LogCapture log;
        Restart([&](eng::SettingsStore& s) {
            if (const auto* u = std::get_if<Unfit>(&c.stored)) return store.PutUnfit(c.key, *u);
            const eng::SettingValue& v = std::get<eng::SettingValue>(c.stored);
            if (const auto* i = std::get_if<std::int32_t>(&v)) s.SetInt(c.key, *i);
            if (const auto* f = std::get_if<float>(&v)) s.SetFloat(c.key, *f);
            if (const auto* t = std::get_if<std::string>(&v)) s.SetText(c.key, *t);
        });
        const auto shown = [](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return v;
            else
                return std::to_string(v);
        };
        const std::string what = std::string(c.key) + " " +
                                 (std::holds_alternative<Unfit>(c.stored)
                                      ? std::get<Unfit>(c.stored).text
                                      : std::visit(shown, std::get<eng::SettingValue>(c.stored)));
        EXPECT_EQ(store.GetInt(c.key), c.used) << what;
        int warnings = 0;
        for (const eng::LogLine& l : log.Lines())
            if (l.level == eng::LogLevel::Warning &&
                l.text.find(std::string("\"") + c.key + "\"") != std::string::npos &&
                l.text.find("using " + std::to_string(c.used)) != std::string::npos)
                ++warnings;
        EXPECT_EQ(warnings, 1) << what;
        const auto* value = std::get_if<eng::SettingValue>(&c.stored);
        if (!value || !std::holds_alternative<std::int32_t>(*value)) {
            EXPECT_TRUE(store.Has(game::SaveKeys::AsideKey(c.key))) << what << ": kept aside";
        }
        Do("run 4");
        const json s = State();
        EXPECT_GT(s["money"].get<int>(), 0) << what << ": the mower drives and earns";
        EXPECT_GT(s["blades"].get<int>(), 0) << what;
        EXPECT_GT(s["price"].get<double>(), 0.0) << what;
        Restart();
        EXPECT_EQ(State()["log"], json::array()) << what << ": mended once, not at every start";
    }
}

TEST_F(ProgressSim, ThePriceLabelIsRightForTheHighestStoredCount) {
    Restart([](eng::SettingsStore& s) { s.SetInt("buyTimes", INT_MAX); });
    const json s = State();
    EXPECT_EQ(s["buyTimes"], INT_MAX);
    const std::string label = s["priceText"];
    EXPECT_EQ(label.find('-'), std::string::npos) << label;
    EXPECT_EQ(label, "<sprite name=\"SetIcon\">53.1ab$") << "about 5.30 × 10^19, rounded up";
    EXPECT_FALSE(s["buyInteractable"].get<bool>());
}

TEST_F(ProgressSim, AStoreThatStopsTakingWritesShowsTheNoticeKeepsWholeStepsAndCatchesUp) {
    FlakyStore flaky(store);
    settings = &flaky;
    Restart();
    Place(0, PartType::DaoPian, 2);
    Do("money 500\nframes 1");
    const json saved = nlohmann::json::parse(Do("settings"));
    flaky.failing = true;
    Do("buy\ndrag 0 trash\nrun 0.5");
    json s = State();
    EXPECT_EQ(s["saveError"], "Progress is not being saved: the disk is full");
    EXPECT_EQ(s["buyTimes"], 2) << "play goes on";
    for (const char* key : {"buyTimes", "Money", "workshopGrid"})
        EXPECT_EQ(store.GetInt(key).has_value() ? json(*store.GetInt(key))
                                                : json(store.GetText(key).value_or("")),
                  saved[key])
            << key << ": nothing of a step reached the failing store";
    flaky.failing = false;
    Do("run 1.1");
    s = State();
    EXPECT_TRUE(s["saveError"].is_null()) << "the retry succeeded";
    const json now = Owned();
    Restart();
    EXPECT_EQ(Owned(), now) << "everything since the failure was saved";
}

TEST_F(ProgressSim, AStoreThatCannotBeOpenedPlaysInMemoryWithTheReason) {
    sim.reset();
    game::SessionOptions options;
    options.assets = mf::test::SourceAssetsDir();
    options.settingsFailure = "the save path /x is a folder, not a file";
    sim = std::make_unique<Simulator>(options);
    Do("frames 1\nmoney 100\nbuy\nrun 1");
    const json s = State();
    EXPECT_EQ(s["saveError"], "Progress is not being saved: the save path /x is a folder, not a file");
    EXPECT_EQ(s["buyTimes"], 2);
    EXPECT_GE(s["money"].get<int>(), 77);
}

} // namespace
} // namespace sim::test
