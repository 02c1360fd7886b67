// The designer's real assets: the configuration and the main scene load with every type the game
// registers, the scene builds the lawn, the markers and the mower, the part templates have the
// shapes the game relies on, and the cut-width table matches the bracket's calibration.
#include "engine/assets/SceneLoader.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/runtime/EngineServices.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/data/DataManager.h"
#include "game/data/DataTypes.h"
#include "game/data/GameConfig.h"
#include "game/data/PartLvInfo.h"
#include "game/lawn/DaoPianEarn.h"
#include "game/lawn/GrassCtr.h"
#include "game/lawn/LawnTypes.h"
#include "game/mower/DaoPianCtr.h"
#include "game/mower/LunZiCtr.h"
#include "game/mower/MowerTypes.h"
#include "game/mower/TuiJinQiCtr.h"
#include "game/mower/WeaponCenter.h"
#include "game/mower/ZhiJiaCtr.h"
#include "game/run/GameManager.h"
#include "game/run/GrassManager.h"
#include "game/run/PlayerCtr.h"
#include "game/run/RunTypes.h"
#include "game/run/TurnTriggerCtr.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/WorkshopTypes.h"
#include "tests/common/SourceTree.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using game::GameConfig;
using game::PartType;

// Loads the real configuration on a fresh runtime for each test. The store and the runtime are
// declared before the engine services, which are built with references to both and must not
// outlive them.
struct DesignerAssetsTest : ::testing::Test {
    eng::MemorySettingsStore store;
    std::unique_ptr<eng::Runtime> rt;
    std::unique_ptr<eng::EngineServices> engine;
    GameConfig* config = nullptr;

    void SetUp() override {
        // Skipping here also skips the test body, but TearDown still runs; resetting the two empty
        // pointers does nothing.
        if (!std::filesystem::exists(mf::test::SourceAssetsDir() / "GameConfig.json"))
            GTEST_SKIP() << "no assets at " << mf::test::SourceAssetsDir();
        rt = std::make_unique<eng::Runtime>(7);
        // The fixed step equals the frame time the tests pass to Frame, so frame counts convert
        // directly to game time: 60 frames are one second.
        rt->SetFixedStep(1.0f / 60.0f);
        engine = std::make_unique<eng::EngineServices>(*rt, mf::test::SourceAssetsDir(), store);
        // The component types are registered before the configuration and scenes are loaded,
        // because the objects built from those assets carry them.
        game::RegisterDataTypes(rt->types());
        game::RegisterRunTypes(rt->types());
        game::RegisterLawnTypes(rt->types());
        game::RegisterMowerTypes(rt->types());
        game::RegisterWorkshopTypes(rt->types());
        config = &GameConfig::LoadOrThrow();
    }
    void TearDown() override {
        // The services go first since they were built on the runtime.
        engine.reset();
        rt.reset();
    }

    eng::Object* Find(const char* path) const { return rt->scene().Find(path); }
};

// Walks all 25 pairs of five parts and five levels. Each pair needs a 3D model and a flat
// template, and the flat one must show its own level number as text.
TEST_F(DesignerAssetsTest, ConfigurationHoldsEveryLevelOfEveryPart) {
    const GameConfig::MowerConfig& m = config->mowerConfig;
    for (PartType t :
         {PartType::DaoPian, PartType::ZhiJia, PartType::LunTai, PartType::TuiJinQi, PartType::YinQing}) {
        const GameConfig::InputItemData* item = config->inputCtrConfig.GetItem(t);
        ASSERT_NE(item, nullptr) << game::EnumName(t);
        for (int lv = 0; lv < 5; ++lv) {
            SCOPED_TRACE(game::EnumName(t) + " " + std::to_string(lv));
            const eng::Object* model = m.GetPartModel3d(t, lv);
            ASSERT_NE(model, nullptr);
            const eng::Object* flat = item->_data.GetTemplate(lv);
            ASSERT_NE(flat, nullptr);
            EXPECT_EQ(flat->layer(), 5) << "flat art is interface";
            const game::PartLvInfo* label = flat->GetComponentInChildren<game::PartLvInfo>(true);
            ASSERT_NE(label, nullptr);
            ASSERT_TRUE(label->text);
            EXPECT_EQ(label->text->text(), std::to_string(lv));
        }
    }
    // Each upgrade is felt: wider cuts, higher earnings, faster drive.
    for (int lv = 1; lv < 5; ++lv) {
        // The width has to grow along each of the table's two indices while the other stays at 0,
        // so a row or column that is flat or out of order fails.
        EXPECT_GT(m.GetWeaponWidth(lv, 0), m.GetWeaponWidth(lv - 1, 0));
        EXPECT_GT(m.GetWeaponWidth(0, lv), m.GetWeaponWidth(0, lv - 1));
        // Earnings grow steeply, since the prices grow with the square of the purchases.
        EXPECT_GE(config->earnConfig.data.at(static_cast<size_t>(lv)),
                  2 * config->earnConfig.data.at(static_cast<size_t>(lv - 1)));
        for (PartType t : {PartType::LunTai, PartType::TuiJinQi, PartType::YinQing})
            EXPECT_GT(config->partEffectConfig.GetGain(t, lv), config->partEffectConfig.GetGain(t, lv - 1));
    }
    // The first part (23) is paid by two ticks of the lone level-0 blade: the start is no wait.
    EXPECT_GE(2 * config->earnConfig.data.at(0), 23);
    // With the check above, this keeps the level-0 earning between 11.5 and 23: an earning of 12
    // gives 24 after two ticks, while 23 would pay for the part at the first.
    EXPECT_LT(config->earnConfig.data.at(0), 23) << "yet not at the first tick, so the buy hint has a moment";
}

TEST_F(DesignerAssetsTest, BladeModelsHaveTheShapeTheWorkshopAndTheLawnExpect) {
    for (int lv = 0; lv < 5; ++lv) {
        SCOPED_TRACE(lv);
        const eng::Object* blade = config->mowerConfig.GetPartModel3d(PartType::DaoPian, lv);
        ASSERT_NE(blade, nullptr);
        // These counts guard child lookups by index, so they are lower bounds: extra children may
        // be added after the expected ones.
        ASSERT_GE(blade->transform().childCount(), 2u);
        EXPECT_GE(blade->transform().GetChild(0).childCount(), 3u);
        // The cast is needed because the lookup takes a mutable object while the configuration
        // hands out const models; the test itself changes nothing.
        EXPECT_NE(eng::FindFirstBody(const_cast<eng::Object&>(*blade)), nullptr);
        // One matching volume anywhere in the model is enough. It must both carry the tag and be
        // closed to picking, so two volumes that each meet one condition do not count.
        bool weapon = false;
        for (eng::TriggerVolume* v : blade->GetComponentsInChildren<eng::TriggerVolume>(true))
            weapon = weapon || (v->object().CompareTag("Weapon") && !v->pickable);
        EXPECT_TRUE(weapon) << "a blade cuts with a volume tagged Weapon";
    }
}

// Recomputes the table from the bracket template and compares it with the stored one. After a
// change to the bracket's or the blades' geometry the stored table may need to be replaced with
// the computed one.
TEST_F(DesignerAssetsTest, CutWidthTableMatchesTheBracketCalibration) {
    eng::Object& bracket = rt->scene().Instantiate(engine->loader().Template("Bracket"));
    auto* ctr = bracket.GetComponent<game::ZhiJiaCtr>();
    ASSERT_NE(ctr, nullptr);
    // The stored rows are copied before the calibration runs, so the comparison keeps the loaded
    // values whatever the calibration does to the configuration.
    std::vector<std::vector<float>> file;
    for (const auto& row : config->mowerConfig._weaponWidth)
        file.push_back(row.data);
    const auto computed = ctr->RunSetConfig();
    // Stops the test on a different row count, because the loop below indexes both tables by the
    // same row.
    ASSERT_EQ(computed.size(), file.size());
    // The calibration tool's output, ready to paste into GameConfig.json's "_weaponWidth".
    nlohmann::json rows = nlohmann::json::array();
    // Wraps each row as an object with a "data" array, the same shape the configuration's rows
    // have.
    for (const auto& row : computed)
        rows.push_back({{"data", row}});
    const std::string table = rows.dump();
    // Prints the table even when the test passes, if the variable is set to any value.
    if (std::getenv("MOWFORGE_PRINT_WIDTHS")) std::cout << table << std::endl;
    for (size_t l = 0; l < file.size(); ++l)
        for (size_t d = 0; d < file[l].size(); ++d)
            EXPECT_NEAR(file[l][d], computed[l][d], 2e-4f)
                << "row " << l << ", blade " << d << "; calibrated:\n"
                << table;
}

TEST_F(DesignerAssetsTest, MainSceneBuildsTheLawnTheMarkersAndTheMower) {
    // Capturing starts before the load, so errors logged while the scene is built are checked as
    // well as those from the 120 frames (two seconds) after it.
    eng::LogCapture log;
    engine->loader().LoadScene("Main");
    for (int i = 0; i < 120; ++i)
        rt->Frame(1.0f / 60.0f);
    for (const eng::LogLine& line : log.Lines())
        EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;

    game::GrassManager* grass = game::GrassManager::Instance();
    ASSERT_NE(grass, nullptr);
    size_t tufts = 0;
    // Counts only the children that have the tuft component, adding 1 or 0 for each; other objects
    // under the lawn do not disturb the total.
    for (eng::Transform* c : grass->transform().children())
        tufts += c->object().GetComponent<game::GrassCtr>() != nullptr;
    EXPECT_EQ(tufts, 3200u);

    ASSERT_NE(Find("Lawn/TurnNear"), nullptr);
    ASSERT_NE(Find("Lawn/TurnFar"), nullptr);
    // The two turn markers start in opposite states: the far one is armed and the near one is off.
    EXPECT_FALSE(Find("Lawn/TurnNear")->activeSelf());
    EXPECT_TRUE(Find("Lawn/TurnFar")->activeSelf());
    EXPECT_NE(Find("Lawn/EndCheck1"), nullptr);
    EXPECT_NE(Find("Lawn/EndCheck2"), nullptr);
    EXPECT_NE(rt->scene().FindWithTag("Ground"), nullptr);
    EXPECT_NE(rt->scene().FindWithTag("TrashCan"), nullptr);

    game::PlayerCtr* player = game::PlayerCtr::Instance();
    ASSERT_NE(player, nullptr);
    eng::Object& mower = player->object();
    EXPECT_GT(mower.transform().position().z, -4.0f) << "the mower drives";
    EXPECT_EQ(mower.GetComponentsInChildren<game::DaoPianEarn>().size(), 1u) << "level 0: one blade";
    // Passing true takes in inactive children too. All five mounts exist from the start, while the
    // line above finds a single active blade at level 0.
    EXPECT_EQ(mower.GetComponentsInChildren<game::DaoPianCtr>(true).size(), 5u);
    EXPECT_EQ(mower.GetComponent<game::WeaponCenter>()->_daoPianCtrs.size(), 5u);
    const auto wheels = mower.GetComponentsInChildren<game::LunZiCtr>();
    ASSERT_EQ(wheels.size(), 4u);
    // Counts wheels at positive local x; two of four there means the other two are on the opposite
    // side or at the centre line.
    int right = 0;
    for (game::LunZiCtr* w : wheels) {
        EXPECT_EQ(w->transform().childCount(), 1u);
        right += w->transform().localPosition().x > 0.0f;
    }
    EXPECT_EQ(right, 2);
    EXPECT_EQ(mower.GetComponentInChildren<game::TuiJinQiCtr>()->transform().childCount(), 1u);

    const auto slots = rt->scene().FindObjectsOfType<game::ItemPanelCtr>();
    EXPECT_EQ(slots.size(), 15u);
}

// Raises bracket and blade together through the data manager and checks what the mower shows:
// level 0 gives one blade, level 4 gives five.
TEST_F(DesignerAssetsTest, EveryBracketLevelShowsItsBladesAtTheArmTips) {
    engine->loader().LoadScene("Main");
    rt->Frame(1.0f / 60.0f);
    game::DataManager& dm = *game::DataManager::Instance();
    eng::Object& mower = game::PlayerCtr::Instance()->object();
    for (int lv = 0; lv < 5; ++lv) {
        dm.Set(PartType::ZhiJia, lv);
        dm.Set(PartType::DaoPian, lv);
        // The levels are set in the data only; the frames give the mower time to swap its parts
        // before they are inspected.
        rt->Frame(1.0f / 60.0f);
        rt->Frame(1.0f / 60.0f);
        EXPECT_EQ(mower.GetComponentsInChildren<game::DaoPianEarn>().size(), static_cast<size_t>(lv + 1));
        for (game::DaoPianCtr* mount : mower.GetComponentsInChildren<game::DaoPianCtr>()) {
            // The tip is the first child of the first child of the mount's parent, so reordering
            // the arm's children in the asset breaks this lookup.
            const eng::Transform& tip = mount->transform().parent()->GetChild(0).GetChild(0);
            EXPECT_NEAR(glm::length(mount->transform().position() - tip.position()), 0.0f, 1e-4f);
            ASSERT_EQ(mount->transform().childCount(), 1u);
            // The blade's world scale along x is its cut width, so a scaled parent on the way down
            // would show up here.
            EXPECT_NEAR(mount->transform().GetChild(0).lossyScale().x,
                        config->mowerConfig.GetWeaponWidth(lv, 0), 1e-4f);
        }
    }
}

// Plays without any input until the first reset. The loop gives up after 18000 frames, or 300
// seconds, which is beyond the 240 allowed, so a somewhat slow field still reports its real time.
TEST_F(DesignerAssetsTest, AFreshPlayerBuysSoonAndOneFieldTakesTwoToFourMinutes) {
    engine->loader().LoadScene("Main");
    game::GameManager* gm = game::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    int resets = 0;
    gm->reloadGameEvent.Add([&resets] { ++resets; });
    game::IntProperty& money = game::DataManager::Instance()->TokenSav.GetSav(game::TokenType::Money);
    // A tuft counts as cut when its model is switched off, the same state that a reset undoes.
    const auto cut = [] {
        size_t n = 0;
        for (eng::Transform* c : game::GrassManager::Instance()->transform().children())
            if (auto* tuft = c->object().GetComponent<game::GrassCtr>())
                n += tuft->model && !tuft->model->activeSelf();
        return n;
    };
    // Negative means not yet reached; the check for a value above 0 after the loop fails if the
    // money never got to 23.
    double firstPart = -1.0;
    size_t mostCut = 0;
    int frames = 0;
    while (resets == 0 && frames < 60 * 300) {
        rt->Frame(1.0f / 60.0f);
        ++frames;
        if (firstPart < 0.0 && money.value() >= 23) firstPart = rt->time().time;
        // Samples twice a second and keeps the highest count, because the reset that ends the loop
        // stands the tufts up again and a count taken afterwards would miss them.
        if (frames % 30 == 0) mostCut = std::max(mostCut, cut());
    }
    const double field = rt->time().time;
    EXPECT_EQ(resets, 1);
    EXPECT_GE(field, 120.0);
    EXPECT_LE(field, 240.0);
    EXPECT_GT(firstPart, 0.0);
    EXPECT_LE(firstPart, 28.0) << "the first part (23) should be affordable within about 25 s";
    // 97 percent of 3200 is 3104 tufts; the margin also covers those cut between the last sample
    // and the reset.
    EXPECT_GE(mostCut, 3200u * 97 / 100) << "the lanes leave no uncut strips";
}

// The buy button lives on the overlay (pixel space, its own orthographic camera); the slots and the
// lawn's hit plane live in front of the main camera. A tap on the button fills the first slot, and
// dragging that part onto the lawn puts it on the mower.
TEST_F(DesignerAssetsTest, TheWorkshopAnswersTapsAndDrags) {
    engine->loader().LoadScene("Main");
    for (int i = 0; i < 30; ++i)
        rt->Frame(1.0f / 60.0f);
    game::DataManager& dm = *game::DataManager::Instance();
    // A fixed balance makes the purchase exact: 100 less the first price of 23 leaves the 77
    // checked below.
    dm.TokenSav.GetSav(game::TokenType::Money).Set(100);
    // Projects an object through the first pointer camera that sees it, since the overlay and the
    // main scene use different cameras. If none does, the point lies far off the screen, so the
    // tap misses and the checks after it fail.
    const auto screenOf = [this](const eng::Object& o) {
        for (eng::Camera* cam : eng::CameraRegistry::PointerCameras(rt->scene()))
            if (cam->Sees(o)) {
                const eng::Vec3 s = cam->WorldToScreenPoint(o.transform().position());
                return eng::Vec2(s.x, s.y);
            }
        return eng::Vec2(-1000.0f);
    };
    // Press and release are queued together and handled within one frame at the same point, so
    // nothing can be taken for a drag.
    const auto tap = [this](eng::Vec2 p) {
        engine->input().Queue({eng::PointerAction::Down, p, true});
        engine->input().Queue({eng::PointerAction::Up, p, true});
        rt->Frame(1.0f / 60.0f);
    };
    eng::Object* buy = Find("HUD/BuyButton");
    ASSERT_NE(buy, nullptr);
    tap(screenOf(*buy));
    EXPECT_EQ(dm.TokenSav.GetSav(game::TokenType::Money).value(), 77);
    auto* slot = Find("MainCamera/UI/WorkshopPanel/Slot_1")->GetComponent<game::ItemPanelCtr>();
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->itemPanelData.partType, PartType::None);
    EXPECT_EQ(slot->itemPanelData.lv, 1);
    // Remembered now because the slot is emptied once the part is on the mower.
    const PartType bought = slot->itemPanelData.partType;

    // Drag it from the slot to the upper screen, over the lawn, and let go.
    const eng::Vec2 from = screenOf(slot->object());
    // The drop point is x 540, y 1638, at 70 percent of the height; y grows upwards here, so this
    // is the upper part.
    const eng::Vec2 to(540.0f, 2340.0f * 0.7f);
    engine->input().Queue({eng::PointerAction::Down, from, true});
    rt->Frame(1.0f / 60.0f);
    // Moves in eight equal steps, one per frame, ending exactly on the target. The cast matters: i
    // / 8 in integers would stay 0 until the last step.
    for (int i = 1; i <= 8; ++i) {
        engine->input().Queue(
            {eng::PointerAction::Move, from + (to - from) * (static_cast<float>(i) / 8.0f), true});
        rt->Frame(1.0f / 60.0f);
    }
    engine->input().Queue({eng::PointerAction::Up, to, true});
    // A second and a half for the drop to finish before the slot and the saved level are checked.
    for (int i = 0; i < 90; ++i)
        rt->Frame(1.0f / 60.0f);
    EXPECT_EQ(slot->itemPanelData.partType, PartType::None);
    EXPECT_EQ(dm.GetPartLvSav(bought)->value(), 1) << game::EnumName(bought) << " is on the mower";
}

} // namespace
