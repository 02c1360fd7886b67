// A small world for the mower tests: a runtime with a memory settings store, a configuration made
// in code, templates below the scene's template holder, and the game manager and the mower's drive
// present but asleep (woken so `Instance` finds them, then deactivated so they never start).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/EngineServices.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/data/DataManager.h"
#include "game/data/GameConfig.h"
#include "game/lawn/LawnTypes.h"
#include "game/mower/MowerTypes.h"
#include "game/run/GameManager.h"
#include "game/run/PlayerCtr.h"

#include <memory>
#include <vector>

namespace mowertest {

/// Counts how often its object was activated: a stand-in for an effect that restarts on enable.
class EnableCounter final : public eng::Behaviour {
public:
    int count = 0;

protected:
    void OnEnable() override { ++count; }
};

inline constexpr float kWidths[5] = {1.0f, 1.5f, 2.0f, 3.0f, 4.0f}; // row 0, by blade level

/// The yaw of arm `arm` in the angle group of bracket level `lv`.
inline int AngleOf(int lv, int arm) {
    return arm * 20 - lv * 10;
}

struct MowerWorld {
    eng::MemorySettingsStore store; // before the runtime: the scene is gone before its store
    eng::Runtime rt;
    std::shared_ptr<game::GameConfig> config = std::make_shared<game::GameConfig>();
    std::shared_ptr<eng::Material> grass = std::make_shared<eng::Material>("grass");
    game::GameManager* gm = nullptr;
    game::PlayerCtr* player = nullptr;
    eng::Object* blade = nullptr; ///< blade template: a body with a "Weapon" volume and a unit box

    MowerWorld() {
        rt.SetService<eng::SettingsStore>(&store);
        // Copies of templates need every behaviour type on them registered.
        eng::RegisterEngineTypes(rt.types());
        game::RegisterLawnTypes(rt.types());
        game::RegisterMowerTypes(rt.types());
        MakeTemplates();
        FillConfig();
        game::GameConfig::Provide(config);
        eng::Object& gmObject = rt.scene().Create("GameManager");
        gm = &gmObject.AddComponent<game::GameManager>();
        eng::Object& playerObject = rt.scene().Create("Player");
        player = &playerObject.AddComponent<game::PlayerCtr>();
        gmObject.SetActive(false);
        playerObject.SetActive(false);
    }
    MowerWorld(const MowerWorld&) = delete;
    MowerWorld& operator=(const MowerWorld&) = delete;

    game::DataManager& data() { return *game::DataManager::Instance(); }

    eng::Object& Template(const char* name) {
        eng::Object& o = rt.scene().Create(name, &rt.scene().templateRoot().transform());
        return o;
    }

    void MakeTemplates() {
        blade = &Template("Blade");
        blade->AddComponent<eng::PhysicsBody>();
        eng::Object& volume = rt.scene().Create("Volume", &blade->transform());
        volume.SetTag("Weapon");
        volume.AddComponent<eng::TriggerVolume>().shape = eng::VolumeShape::Sphere;
        auto& mesh = rt.scene().Create("Mesh", &blade->transform()).AddComponent<eng::MeshRenderer>();
        mesh.shape.Edit().primitive = eng::MeshPrimitive::Box;
        mesh.shape.Edit().size = eng::Vec3(1.0f, 0.1f, 1.0f);
    }

    void FillConfig() {
        game::GameConfig::MowerConfig& m = config->mowerConfig;
        eng::Object& wheel = Template("Wheel");
        wheel.transform().SetLocalScale(eng::Vec3(0.5f));
        eng::Object& thruster = Template("Thruster");
        for (int lv = 0; lv < 5; ++lv) {
            m.daoPan.dataLis.emplace_back(blade);
            m.lunZi.dataLis.emplace_back(&wheel);
            m.tuiJinQi.dataLis.emplace_back(&thruster);
            game::GameConfig::WeaponWidthConfigData1 row;
            row.data.assign(std::begin(kWidths), std::end(kWidths));
            m._weaponWidth.push_back(row);
            game::GameConfig::MowerConfig::AngleGroup group;
            for (int arm = 0; arm <= lv; ++arm)
                group.angles.push_back(AngleOf(lv, arm));
            m.zhiJiaAngleGroups.push_back(group);
        }
        m.zhiJiaLenScale = 0.4f;
        for (game::PartType t : {game::PartType::LunTai, game::PartType::TuiJinQi, game::PartType::YinQing}) {
            game::GameConfig::PartEffectValued gains;
            gains.partType = t;
            gains.datas.assign(5, 1.0f);
            config->partEffectConfig.data.push_back(gains);
        }
        config->earnConfig.data = {1, 2, 4, 8, 16};
        config->grassConfig.grassMaterial = grass;
    }

    /// A bracket of five arms (arm → piece → tip one unit ahead) with a blade mount on each arm,
    /// built asleep and then activated, so its controllers start with their fields set.
    struct Bracket {
        eng::Object* root = nullptr;
        std::vector<eng::Object*> arms;
        std::vector<eng::Object*> mounts;
    };
    Bracket MakeBracket(bool withBlades = true) {
        Bracket b;
        b.root = &rt.scene().Create("Bracket");
        b.root->SetActive(false);
        for (int i = 0; i < 5; ++i) {
            eng::Object& arm = rt.scene().Create("Arm", &b.root->transform());
            eng::Object& piece = rt.scene().Create("Piece", &arm.transform());
            rt.scene().Create("Tip", &piece.transform()).transform().SetLocalPosition(eng::Vec3(0, 0, 1));
            b.arms.push_back(&arm);
            if (!withBlades) continue;
            eng::Object& mount = rt.scene().Create("Mount", &arm.transform());
            mount.transform().SetLocalPosition(eng::Vec3(0, 0, 1));
            b.mounts.push_back(&mount);
        }
        return b;
    }
};

} // namespace mowertest
