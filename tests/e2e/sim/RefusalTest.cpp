// Refused drops on the designer's scene: the part goes back to its slot and the reason shows.
#include "game/run/GameManager.h"
#include "game/workshop/ItemPanelCtr.h"
#include "tests/e2e/sim/SimWorld.h"

#include <functional>

namespace sim::test {
namespace {

using game::PartType;
using nlohmann::json;

class RefusalSim : public SimWorld {
protected:
};

TEST_F(RefusalSim, ARefusedDropSaysWhyAndLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        PartType dragged;
        int lv;
        PartType other; ///< in slot 1 (None: empty)
        int otherLv;
        const char* to;
        const char* reason;
    };
    const Case cases[] = {
        {"onto the mower at its own level", PartType::ZhiJia, 2, PartType::None, -1, "lawn", "Lv 2 already"},
        {"onto the mower below its level", PartType::DaoPian, 1, PartType::None, -1, "lawn", "Lv 2 already"},
        {"onto another type", PartType::ZhiJia, 1, PartType::LunTai, 1, "1", "Only equal parts merge"},
        {"onto another level", PartType::ZhiJia, 1, PartType::ZhiJia, 3, "1", "Only equal parts merge"},
        {"two parts at the top level", PartType::ZhiJia, 4, PartType::ZhiJia, 4, "1", "Lv 4 is the top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start([](eng::SettingsStore& s) {
            for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
                s.SetInt(key, 2);
        });
        Do("frames 1");
        Place(0, c.dragged, c.lv);
        if (c.other != PartType::None) Place(1, c.other, c.otherLv);
        const json before = State();
        Do(std::string("drag 0 ") + c.to + "\nframes 2");
        const json after = State();
        EXPECT_EQ(after["refusal"], c.reason);
        EXPECT_EQ(after["slots"], before["slots"]);
        EXPECT_EQ(after["levels"], before["levels"]);
        Do("run 2");
        EXPECT_TRUE(State()["refusal"].is_null()) << "the reason goes after a moment";
    }
}

TEST_F(RefusalSim, ADropWhileAPartOfItsTypeFliesIsRefusedWithTheLevelInTheAir) {
    Do("frames 1");
    Place(0, PartType::DaoPian, 3);
    Place(1, PartType::DaoPian, 2);
    Do("drag 0 lawn\ndrag 1 lawn\nframes 2");
    const json s = State();
    EXPECT_EQ(s["levels"]["DaoPian"], 0) << "the first is still flying";
    EXPECT_EQ(s["refusal"], "Lv 3 already");
    EXPECT_EQ(s["slots"][1]["lv"], 2) << "back in its slot";
}

TEST_F(RefusalSim, AGestureDuringTheRefusalsShakeLeavesThePartAtRestInItsSlot) {
    struct Case {
        const char* name;
        std::function<void()> within; ///< done while slot 0's part still shakes
    };
    const Case cases[] = {
        {"a press and release", [this] { Do("drag 0 0"); }},
        {"a merge onto it", [this] { Do("drag 2 0"); }},
        {"a cancelled touch",
         [this] {
             sim->gestures().Down(*sim->gestures().ScreenPointOf("0"));
             Do("cancel");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Do("frames 1");
        Place(0, PartType::ZhiJia, 1);
        Place(1, PartType::LunTai, 1);
        Place(2, PartType::ZhiJia, 1);
        Do("drag 0 1"); // refused: the part shakes on its way home for 0.3 s
        eng::Transform& model = Slots().at(0)->itemCtr->modelTransform();
        ASSERT_NE(model.localPosition(), eng::Vec3(0.0f)) << "shaking";
        c.within();
        Do("run 1");
        EXPECT_EQ(model.localPosition(), eng::Vec3(0.0f)) << "the art is back at the centre of its slot";
    }
}

TEST_F(RefusalSim, AnAllowedDropSaysNothing) {
    Do("frames 1");
    Place(0, PartType::ZhiJia, 1);
    Place(1, PartType::ZhiJia, 1);
    Do("drag 0 1\nframes 2");
    EXPECT_EQ(State()["slots"][1]["lv"], 2);
    EXPECT_TRUE(State()["refusal"].is_null());
    Do("drag 1 lawn\nframes 2");
    EXPECT_TRUE(State()["refusal"].is_null());
}

} // namespace
} // namespace sim::test
