// A small hand-built play scene for the run and lawn tests: a runtime with the engine's systems, a
// memory settings store, a configuration made in code, and the central objects (game manager,
// lawn with its two turn markers, mower with cart and checkpoint, templates) wired as the
// designer's scene wires them. The game's singletons live and go with the runtime.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/path/PathCart.h"
#include "engine/path/SmoothPath.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/runtime/EngineServices.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/ui/TextLabel3D.h"
#include "game/data/DataManager.h"
#include "game/data/GameConfig.h"
#include "game/lawn/GrassCtr.h"
#include "game/lawn/LawnTypes.h"
#include "game/run/GameManager.h"
#include "game/run/GrassManager.h"
#include "game/run/PlayerCheckPoint.h"
#include "game/run/PlayerCtr.h"
#include "game/run/RunTypes.h"
#include "game/run/TurnTriggerCtr.h"
#include "tests/common/TestFolder.h"

#include <memory>
#include <string>

namespace playtest {

/// The tuning the tests rely on; tests change single values before `Build`.
inline std::shared_ptr<game::GameConfig> MakeConfig() {
    auto config = std::make_shared<game::GameConfig>();
    auto& mower = config->mowerConfig;
    // Rows by bracket level, entries by blade level.
    mower._weaponWidth.resize(5);
    for (int z = 0; z < 5; ++z) {
        mower._weaponWidth[z].data = {1.0f + 0.2f * z, 1.5f + 0.2f * z, 2.0f + 0.2f * z, 2.5f + 0.2f * z,
                                      3.0f + 0.2f * z};
    }
    mower.speedScale = 1.0f;
    auto gains = [](game::PartType t, std::vector<float> v) {
        game::GameConfig::PartEffectValued e;
        e.partType = t;
        e.datas = std::move(v);
        return e;
    };
    config->partEffectConfig.data = {gains(game::PartType::LunTai, {1.0f, 1.5f, 2.0f, 2.5f, 3.0f}),
                                     gains(game::PartType::YinQing, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f}),
                                     gains(game::PartType::TuiJinQi, {2.0f, 2.0f, 2.5f, 3.0f, 3.5f})};
    config->partEffectConfig.tempSpeedScale = 1.3f;
    config->partEffectConfig.speedScaleDur = 2.0f;
    config->partEffectConfig.vignetteIntensity = 0.5f;
    config->earnConfig.data = {1, 2, 4, 8, 16};
    config->grassConfig.areaScale = 0.5f;
    config->grassConfig.areaOffset = 1.0f;
    config->grassConfig.rotateOffset = 20.0f;
    config->grassConfig.effectOffset = eng::Vec3(0.0f, 0.35f, 0.0f);
    config->inputCtrConfig.clickSub = 1.0f;
    config->inputCtrConfig.clickMaxSpeed = 5.0f;
    config->inputCtrConfig.clickLerp = 0.3f;
    return config;
}

struct PlayWorld {
    static constexpr float kDt = 1.0f / 60.0f;

    mf::test::TestFolder root{"play"};
    eng::MemorySettingsStore store;
    std::shared_ptr<game::GameConfig> config = MakeConfig();

    // Designer data the tests may change before Build.
    eng::Vec2 grassArea{4.0f, 10.0f};
    float offset = 1.0f;
    bool difScale = false;

    // Templates (under the scene's inactive template holder).
    eng::Object* effectTemplate = nullptr;
    eng::Object* labelTemplate = nullptr;
    eng::Object* turnPathTemplate = nullptr;
    eng::Object* tuftTemplate = nullptr;

    // The scene's central objects.
    game::GameManager* gm = nullptr;
    game::GrassManager* grass = nullptr;
    game::TurnTriggerCtr* turnNear = nullptr;
    game::TurnTriggerCtr* turnFar = nullptr;
    game::PlayerCtr* player = nullptr;
    eng::PathCart* cart = nullptr;
    game::PlayerCheckPoint* checkPoint = nullptr;
    eng::Object* inputPanel = nullptr;
    eng::Object* buyBtn = nullptr;
    eng::Object* boostView = nullptr;
    std::shared_ptr<eng::Material> material = std::make_shared<eng::Material>("grass");
    std::shared_ptr<eng::PostProcessProfile> profile = std::make_shared<eng::PostProcessProfile>();

    // Last: the scene is gone before the store, the tuning and the assets it points at.
    std::unique_ptr<eng::Runtime> rt = std::make_unique<eng::Runtime>();
    std::unique_ptr<eng::EngineServices> engine =
        std::make_unique<eng::EngineServices>(*rt, root.path(), store);

    PlayWorld() {
        game::RegisterRunTypes(rt->types());
        game::RegisterLawnTypes(rt->types());
        profile->AddVignette();
    }
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    eng::Scene& scene() { return rt->scene(); }

    eng::Object& Template(const std::string& name) {
        eng::Object& o = scene().Create(name, &scene().templateRoot().transform());
        return o;
    }

    /// Builds the whole scene; with `withMower` false there is no mower (and no effect parent).
    void Build(bool withMower = true) {
        game::GameConfig::Provide(config);
        eng::Scene& s = scene();

        effectTemplate = &Template("CutEffect");
        labelTemplate = &Template("MoneyLabel");
        s.Create("Text", &labelTemplate->transform()).AddComponent<eng::TextLabel3D>();
        turnPathTemplate = &Template("TurnPath");
        auto& path = turnPathTemplate->AddComponent<eng::SmoothPath>();
        // A U from x = 0 to x = 2 bulging towards +z.
        for (eng::Vec3 p : {eng::Vec3(0, 0, 0), eng::Vec3(0, 0, 1), eng::Vec3(1, 0, 2), eng::Vec3(2, 0, 1),
                            eng::Vec3(2, 0, 0)})
            path.waypoints.push_back(eng::PathWaypoint{p, 0.0f});
        s.Create("EndPoint", &turnPathTemplate->transform());
        tuftTemplate = &Template("GrassTuft");
        {
            eng::Object& model = s.Create("Model", &tuftTemplate->transform());
            tuftTemplate->SetTag("Grass");
            auto& volume = tuftTemplate->AddComponent<eng::TriggerVolume>();
            volume.size = eng::Vec3(0.2f);
            auto& ctr = tuftTemplate->AddComponent<game::GrassCtr>();
            ctr._collider = &volume;
            ctr.model = &model;
        }

        eng::Object& camera = s.Create("MainCamera");
        camera.SetTag("MainCamera");
        camera.AddComponent<eng::Camera>();

        eng::Object& manager = s.Create("GameManager");
        gm = &manager.AddComponent<game::GameManager>();
        inputPanel = &s.Create("WorkshopPanel");
        buyBtn = &s.Create("BuyButton");
        boostView = &s.Create("BoostView");
        gm->material = material;
        gm->effect = effectTemplate;
        gm->flyCount = labelTemplate;
        gm->inputPanel = inputPanel;
        gm->buyBtn = buyBtn;
        gm->cmTempSpeed = boostView;
        gm->volumeProfile = profile;

        // Built inactive and switched on once wired, so the singletons wake with their fields set.
        eng::Object& lawn = s.Create("Lawn");
        lawn.SetActive(false);
        grass = &lawn.AddComponent<game::GrassManager>();
        eng::Object& nearMarker = s.Create("TurnNear");
        eng::Object& farMarker = s.Create("TurnFar");
        for (eng::Object* m : {&nearMarker, &farMarker}) {
            m->SetTag("Turn");
            m->AddComponent<eng::TriggerVolume>().size = eng::Vec3(grassArea.x + 2.0f, 1.0f, 0.2f);
        }
        // Centred on the first two lanes, which are the ones the tests drive.
        nearMarker.transform().SetPosition(eng::Vec3(0.9f, 0, -1));
        farMarker.transform().SetPosition(eng::Vec3(0.9f, 0, grassArea.y + 1));
        turnNear = &nearMarker.AddComponent<game::TurnTriggerCtr>();
        turnFar = &farMarker.AddComponent<game::TurnTriggerCtr>();
        turnNear->isActiveWhenStart = false;
        turnNear->otherTrigger = &farMarker;
        turnFar->otherTrigger = &nearMarker;
        grass->triggerCtrs = {turnNear, turnFar};
        grass->grassObj = tuftTemplate;
        grass->offset = offset;
        grass->grassArea = grassArea;
        grass->difScale = difScale;

        if (withMower) {
            eng::Object& mower = s.Create("Mower");
            mower.SetActive(false);
            cart = &mower.AddComponent<eng::PathCart>();
            player = &mower.AddComponent<game::PlayerCtr>();
            player->cart = cart;
            player->turnPath = &path;
            eng::Object& cp = s.Create("CheckPoint", &mower.transform());
            cp.AddComponent<eng::TriggerVolume>().size = eng::Vec3(1.0f);
            checkPoint = &cp.AddComponent<game::PlayerCheckPoint>();
            lawn.SetActive(true);
            mower.SetActive(true);
        } else {
            lawn.SetActive(true);
        }
    }

    /// Runs `n` frames of `dt` seconds.
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i)
            rt->Frame(dt);
    }

    /// A volume at `position` with `tag` to hand to contact handlers directly; switched off so the
    /// physics never reports it by itself.
    eng::TriggerVolume& Volume(const std::string& tag, const eng::Vec3& position) {
        eng::Object& o = scene().Create(tag + "Volume");
        o.SetTag(tag);
        o.transform().SetPosition(position);
        auto& volume = o.AddComponent<eng::TriggerVolume>();
        volume.SetEnabled(false);
        return volume;
    }

    game::DataManager& data() { return *game::DataManager::Instance(); }
};

} // namespace playtest
