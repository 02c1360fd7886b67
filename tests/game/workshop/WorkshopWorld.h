// A small workshop scene for the tests, built in code: a camera at the origin looking along +z at
// a plane 10 units away holding two rows of five slots, the lawn's "Ground" hit plane above them,
// the trashcan and the buy button below; a mower (disabled, only its anchors are used), a game
// manager (disabled, only the purchase is used), the configuration with flat art and 3D models of
// every type and level, and a memory settings store. Gestures go through real pointer events.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/EngineServices.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLabel3D.h"
#include "game/data/DataManager.h"
#include "game/data/DataTypes.h"
#include "game/data/GameConfig.h"
#include "game/foundation/ExtentionFun.h"
#include "game/run/GameManager.h"
#include "game/run/PlayerCtr.h"
#include "game/run/RunTypes.h"
#include "game/workshop/ButtonAction.h"
#include "game/workshop/BuyBtn.h"
#include "game/workshop/InputPanelCtr.h"
#include "game/workshop/ItemCtr.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/MergeManager.h"
#include "game/workshop/OnSelectState.h"
#include "game/workshop/Trashcan.h"
#include "game/workshop/WorkshopTypes.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TestFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wstest {

using game::PartType;

inline const std::vector<PartType> kAllParts{PartType::DaoPian, PartType::ZhiJia, PartType::LunTai,
                                             PartType::TuiJinQi, PartType::YinQing};

/// Counts how often its object was switched on (the upgrade effect restarts that way).
struct EnableProbe : eng::Behaviour {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

struct WorkshopWorld {
    static constexpr int kSlots = 10;
    static constexpr float kPlane = 10.0f;

    // The engine's assets folder: the scene is made in code; only the English words are the game's.
    mf::test::TestFolder assets{"workshop"};
    eng::MemorySettingsStore store; // before the runtime: the scene is gone before its store
    eng::Runtime rt;
    std::unique_ptr<eng::EngineServices> services;
    eng::Camera* camera = nullptr;
    eng::Object* world = nullptr;
    eng::Object* ground = nullptr;
    eng::Object* panel = nullptr;
    eng::Object* trash = nullptr;
    eng::Object* buy = nullptr;
    eng::Object* mower = nullptr;
    eng::Object* upgradeFx = nullptr;
    std::vector<game::ItemPanelCtr*> slots;
    game::GameManager* manager = nullptr;
    game::PlayerCtr* player = nullptr;
    game::Trashcan* trashcan = nullptr;
    game::BuyBtn* buyBtn = nullptr;
    eng::Button* button = nullptr;
    game::ButtonAction* buttonAction = nullptr;
    EnableProbe* fxProbe = nullptr;

    /// `seed` runs before anything reads the store (levels, money, purchase count).
    template <typename Seed> explicit WorkshopWorld(Seed&& seed) {
        std::filesystem::create_directories(assets.path() / "strings");
        std::filesystem::copy_file(mf::test::SourceAssetsDir() / "strings/en.json",
                                   assets.path() / "strings/en.json");
        services = std::make_unique<eng::EngineServices>(rt, assets.path(), store);
        game::RegisterDataTypes(rt.types());
        game::RegisterRunTypes(rt.types());
        game::RegisterWorkshopTypes(rt.types());
        rt.types().Register<EnableProbe>("EnableProbe");
        seed(store);
        ProvideConfig();
        BuildScene();
        rt.Frame(1 / 60.f); // starts
    }
    WorkshopWorld() : WorkshopWorld([](eng::MemorySettingsStore&) {}) {}
    WorkshopWorld(const WorkshopWorld&) = delete;
    WorkshopWorld& operator=(const WorkshopWorld&) = delete;

    // ---- Building ----

    eng::Object& Template(const std::string& name) {
        return rt.scene().Create(name, &rt.scene().templateRoot().transform());
    }

    /// A 3D model template; the blade's has the pieces the workshop view hides and resets.
    eng::Object& Model3DTemplate(PartType t, int lv) {
        eng::Object& m = Template("Model_" + game::EnumName(t) + "_" + std::to_string(lv));
        if (t == PartType::DaoPian) {
            eng::Object& first = rt.scene().Create("Blade", &m.transform());
            rt.scene().Create("MowerOnly", &first.transform());
            rt.scene().Create("Edge", &first.transform());
            eng::Object& tip = rt.scene().Create("Tip", &first.transform());
            tip.transform().SetLocalPosition({0, 2, 0});
            tip.transform().SetLocalScale(eng::Vec3(3.0f));
            rt.scene().Create("Mount", &m.transform());
        }
        return m;
    }

    void ProvideConfig() {
        auto config = std::make_shared<game::GameConfig>();
        auto& input = config->inputCtrConfig;
        input.outBackCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
        for (PartType t : kAllParts) {
            game::GameConfig::InputItemData item;
            item.partType = t;
            for (int lv = 0; lv <= 4; ++lv)
                item._data.dataLis.emplace_back(
                    Template("Art_" + game::EnumName(t) + "_" + std::to_string(lv)));
            input.itemData.push_back(item);
        }
        auto& mower3d = config->mowerConfig;
        for (auto [t, list] : {std::pair{PartType::DaoPian, &mower3d.daoPan},
                               {PartType::ZhiJia, &mower3d.zhiJia},
                               {PartType::LunTai, &mower3d.lunZi},
                               {PartType::TuiJinQi, &mower3d.tuiJinQi},
                               {PartType::YinQing, &mower3d.yinQing}})
            for (int lv = 0; lv <= 4; ++lv)
                list->dataLis.emplace_back(Model3DTemplate(t, lv));
        for (PartType t : {PartType::LunTai, PartType::YinQing, PartType::TuiJinQi}) {
            game::GameConfig::PartEffectValued gains;
            gains.partType = t;
            gains.datas = {1, 1, 1, 1, 1};
            config->partEffectConfig.data.push_back(gains);
        }
        config->scale = 0.5f;
        config->dur = 0.15f;
        config->animationCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
        game::GameConfig::Provide(config);
    }

    eng::Object& HitBox(const char* name, eng::Vec3 at, eng::Vec3 size, eng::Transform* parent) {
        eng::Object& o = rt.scene().Create(name, parent);
        o.transform().SetPosition(at);
        auto& v = o.AddComponent<eng::TriggerVolume>();
        v.size = size;
        v.pickable = true;
        return o;
    }

    void BuildScene() {
        eng::Scene& s = rt.scene();
        eng::Object& cam = s.Create("Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<eng::Camera>();

        // Built inactive and switched on at the end, so every behaviour wakes with its fields set.
        world = &s.Create("World");
        world->SetActive(false);
        eng::Transform* w = &world->transform();

        ground = &HitBox("Ground", {0, 3, kPlane}, {5, 3.6f, 0.2f}, w);
        ground->SetTag("Ground");

        panel = &s.Create("WorkshopPanel", w);
        panel->transform().SetPosition({0, 0, kPlane});
        panel->AddComponent<game::InputPanelCtr>();
        panel->AddComponent<game::MergeManager>();
        for (int i = 0; i < kSlots; ++i) {
            const eng::Vec3 at(-2.0f + static_cast<float>(i % 5), i < 5 ? -1.0f : -2.0f, kPlane);
            eng::Object& slot = HitBox(("Slot_" + std::to_string(i + 1)).c_str(), at, {0.9f, 0.9f, 0.2f},
                                       &panel->transform());
            slot.AddComponent<eng::MeshRenderer>();
            slot.AddComponent<game::OnSelectState>();
            eng::Object& holder = s.Create("ItemHolder", &slot.transform());
            auto& item = holder.AddComponent<game::ItemCtr>();
            item.model = eng::ObjectRef(&s.Create("Art", &holder.transform()));
            item.model3D = eng::ObjectRef(&s.Create("Model3D", &holder.transform()));
            auto& ctr = slot.AddComponent<game::ItemPanelCtr>();
            ctr.itemCtr = eng::Ref<game::ItemCtr>(&item);
            slots.push_back(&ctr);
        }

        trash = &HitBox("TrashCan", {0.5f, -3.4f, kPlane}, {0.9f, 0.9f, 0.2f}, w);
        trash->SetTag("TrashCan");
        eng::Object& icon1 = s.Create("Closed", &trash->transform());
        eng::Object& icon2 = s.Create("Open", &trash->transform());
        eng::Object& counter = s.Create("Counter", &trash->transform());
        eng::Object& count = s.Create("Count", &counter.transform());
        auto& countText = count.AddComponent<eng::TextLabel3D>();
        trashcan = &trash->AddComponent<game::Trashcan>();
        trashcan->_countText = eng::Ref<eng::TextLabel3D>(&countText);
        trashcan->icon1 = eng::ObjectRef(&icon1);
        trashcan->icon2 = eng::ObjectRef(&icon2);

        buy = &HitBox("BuyButton", {-1.5f, -3.4f, kPlane}, {1.2f, 0.6f, 0.2f}, w);
        buy->transform().SetLocalScale(eng::Vec3(2.0f));
        button = &buy->AddComponent<eng::Button>();
        buttonAction = &buy->AddComponent<game::ButtonAction>();
        buyBtn = &buy->AddComponent<game::BuyBtn>();
        s.Create("Price", &buy->transform()).AddComponent<eng::TextLabel>();

        mower = &s.Create("Mower", w);
        mower->transform().SetPosition({0, -20, 30});
        upgradeFx = &s.Create("UpgradeFx", &mower->transform());
        fxProbe = &upgradeFx->AddComponent<EnableProbe>();
        player = &mower->AddComponent<game::PlayerCtr>();
        for (auto [field, name] : {std::pair{&player->daoPianPos, "DaoPianPos"},
                                   {&player->zhiJiaPos, "ZhiJiaPos"},
                                   {&player->centerPos, "CenterPos"}})
            *field = eng::ObjectRef(&s.Create(name, &mower->transform()));
        player->upgradePartical = eng::ObjectRef(upgradeFx);

        eng::Object& gm = s.Create("GameManager", w);
        manager = &gm.AddComponent<game::GameManager>();
        manager->inputPanel = eng::ObjectRef(panel);

        world->SetActive(true);
        // Only their anchors and the purchase are used here: the drive and the run stay off.
        player->SetEnabled(false);
        manager->SetEnabled(false);
    }

    // ---- Reading ----

    game::DataManager& data() { return *game::DataManager::Instance(); }
    game::IntProperty& money() { return data().TokenSav.GetSav(game::TokenType::Money); }
    game::ItemPanelCtr& slot(int i) { return *slots.at(static_cast<std::size_t>(i)); }
    eng::Transform& model(int i) { return slot(i).itemCtr->model->transform(); }
    eng::Transform& model3D(int i) { return slot(i).itemCtr->model3D->transform(); }
    eng::Transform& holder(int i) { return slot(i).itemCtr->transform(); }
    /// Names of the flat-art copies under slot `i` that outlive this frame.
    std::vector<std::string> Arts(int i) {
        std::vector<std::string> names;
        for (eng::Transform* c : model(i).children())
            if (!c->object().pendingDestroy()) names.push_back(c->object().name());
        return names;
    }
    static std::string ArtName(PartType t, int lv) {
        return "Art_" + game::EnumName(t) + "_" + std::to_string(lv);
    }

    // ---- Acting ----

    /// Fills slot `i` at once, without animation.
    void Put(int i, PartType t, int lv) {
        slot(i).MergeData({t, lv});
        slot(i).Refresh();
        Frame();
    }
    void Frame() { rt.Frame(1 / 60.f); }
    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            Frame();
    }
    /// Runs frames until `seconds` have passed.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    eng::Vec2 ScreenOf(const eng::Vec3& world) const {
        const eng::Vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    eng::Vec2 ScreenOf(const eng::Object& o) const { return ScreenOf(o.transform().position()); }
    void Send(eng::PointerAction a, eng::Vec2 at) {
        services->input().Queue({a, at, false});
        Frame();
    }
    /// Press on `from`, drag in steps to `to` and release there.
    void Drag(const eng::Object& from, const eng::Object& to) {
        const eng::Vec2 a = ScreenOf(from), b = ScreenOf(to);
        Send(eng::PointerAction::Down, a);
        for (int k = 1; k <= 4; ++k)
            Send(eng::PointerAction::Move, a + (b - a) * (static_cast<float>(k) / 4.0f));
        Send(eng::PointerAction::Up, b);
    }
    void Tap(const eng::Object& o) {
        Send(eng::PointerAction::Down, ScreenOf(o));
        Send(eng::PointerAction::Up, ScreenOf(o));
    }
};

} // namespace wstest
