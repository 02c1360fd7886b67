// The levels strip on the designer's scene: it shows the stored levels from the start without a
// pop, follows an upgrade that lands on the mower and pops that cell only, back to its size.
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
#include "game/data/DataManager.h"
#include "tests/e2e/sim/SimWorld.h"

namespace sim::test {
namespace {

using game::PartType;
using nlohmann::json;

class LevelsStripSim : public SimWorld {
protected:
    eng::Object& Cell(const char* part) {
        eng::Object* o = sim->session().runtime().scene().Find("HUD/Levels/" + std::string(part));
        if (!o) throw std::runtime_error(std::string("no cell ") + part);
        return *o;
    }
    float Scale(const char* part) { return Cell(part).transform().localScale().x; }
    std::string Label(const char* part) {
        return Cell(part).GetComponentInChildren<eng::TextLabel>(true)->text();
    }
};

TEST_F(LevelsStripSim, StoredLevelsShowWithoutAPopAndAnUpgradePopsItsCellOnly) {
    Start([](eng::SettingsStore& s) {
        s.SetInt("daopian", 1);
        s.SetInt("lunzi", 3);
    });
    Do("frames 2");
    EXPECT_EQ(State()["levelsShown"], json({1, 0, 3, 0, 0}));
    EXPECT_EQ(Label("DaoPian"), "Lv 1");
    EXPECT_EQ(Label("LunTai"), "Lv 3");
    for (const char* part : {"DaoPian", "ZhiJia", "LunTai", "TuiJinQi", "YinQing"})
        EXPECT_FLOAT_EQ(Scale(part), 1.0f) << part << ": the levels a start restores do not pop";

    Place(0, PartType::DaoPian, 2);
    Do("frames 2\ndrag 0 lawn");
    ASSERT_TRUE(RunUntil(
        3.0, [] { return game::DataManager::Instance()->GetPartLvSav(PartType::DaoPian)->value() == 2; }));
    Do("frames 3");
    EXPECT_EQ(State()["levelsShown"], json({2, 0, 3, 0, 0}));
    EXPECT_EQ(Label("DaoPian"), "Lv 2");
    EXPECT_GT(Scale("DaoPian"), 1.05f) << "the upgraded cell pops";
    EXPECT_FLOAT_EQ(Scale("LunTai"), 1.0f) << "the others keep still";
    Do("run 1");
    EXPECT_NEAR(Scale("DaoPian"), 1.0f, 1e-4) << "and comes back to its size";
}

} // namespace
} // namespace sim::test
