// The designer's tuning of the whole game, loaded from the configuration asset "GameConfig": cut
// widths, part models by level, speed gains, earnings, workshop animation values and the grass
// materials. Per-level lists are indexed by the level itself (0 to 4). The game only reads it,
// apart from the lookup caches and the grass texture position, which live in memory for the run.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Refs.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/data/AwayConfig.h"
#include "game/data/GoalConfig.h"
#include "game/data/LawnConfig.h"
#include "game/data/PartType.h"
#include "game/data/PurchaseConfig.h"
#include "game/foundation/SoBase.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

class GameConfig final : public SoBase<GameConfig> {
public:
    static constexpr const char* kClassName = "GameConfig";
    /// The sections every configuration file holds: the game reads each of them from the start.
    static constexpr std::array<const char*, 5> kRequiredFields{"inputCtrConfig", "grassConfig", "earnConfig",
                                                                "mowerConfig", "partEffectConfig"};

    /// The renderer's id of the material property "_MainTex".
    static const int MainTex;

    /// A tween setting.
    struct DTConfig {
        float dur = 0.0f; ///< seconds
        eng::Vec3 vector3{0.0f};
        eng::AnimationCurve ease;
        void Fields(eng::FieldVisitor& v);
    };

    /// Scene templates by level (index = level). Callers copy the template they get.
    struct ListData {
        std::vector<eng::ObjectRef> dataLis;

        /// Whether `lv` is past the last entry.
        bool IsMax(std::int32_t lv) const;
        /// The template of level `lv` (nullptr where the designer left the entry empty), with its
        /// level label, if any, set to `lv` first. Throws std::out_of_range naming `lv` past the end.
        eng::Object* GetTemplate(std::int32_t lv) const;
        void Fields(eng::FieldVisitor& v);
    };

    /// The slot models of one part type.
    struct InputItemData {
        PartType partType = PartType::None;
        ListData _data;
        void Fields(eng::FieldVisitor& v);
    };

    /// Workshop input and tap tuning.
    struct InputCtrConfig {
        eng::AnimationCurve downCurve;
        eng::Vec3 downScale{1.1f, 0.9f, 1.1f};
        float downDur = 0.2f;
        eng::Vec3 dragOffset{0.0f, 0.5f, 0.0f};
        eng::AnimationCurve backCurve;
        float backDur = 0.15f;
        eng::AnimationCurve sleceCurve;
        DTConfig jumpScale1;
        DTConfig jumpScale2;
        DTConfig jumpScale3;
        float outBackDur = 0.3f; ///< seconds of a slot model's scale pop
        eng::AnimationCurve outBackCurve;
        std::vector<InputItemData> itemData; ///< per part type, the slot models by level
        /// Lookup cache of `GetItem` (index into `itemData`); absent until the first call.
        std::optional<std::map<PartType, std::size_t>> _itemDic;
        float clickSub = 1.0f;      ///< decay of the tap speed bonus per second
        float clickMaxSpeed = 5.0f; ///< ceiling of the tap speed bonus
        float clickLerp = 0.3f;     ///< share of the remaining gap that one tap adds
        float jumpPower = 3.0f;     ///< height of a part's jump onto the mower
        float jumpDur = 0.15f;      ///< seconds of that jump
        float model3DArtScale = 35.0f;
        float model3DArtScale_LunTai = 50.0f;
        float model3DArtScale_YinQing = 80.0f;

        /// The entry of type `t` (first match, cached); nullptr with the error "not find the data
        /// type of the " + member name logged, at every call that finds none.
        const InputItemData* GetItem(PartType t);
        void Fields(eng::FieldVisitor& v);
    };

    /// Grass materials and the textures they take in turn.
    struct GrassConfig {
        eng::Vec3 effectOffset{0.0f, 0.35f, 0.0f};
        eng::AssetRef<eng::Material> grassMaterial;
        eng::AssetRef<eng::Material> grassLandMaterial;
        eng::AssetRef<eng::Material> grassEffectMaterial1;
        eng::AssetRef<eng::Material> grassEffectMaterial2;
        std::vector<eng::AssetRef<eng::Texture>> sprites; ///< one per field reset, in turn
        float areaScale = 0.5f;
        float rotateOffset = 20.0f; ///< degrees
        float areaOffset = 1.0f;
        std::int32_t texIndex = 0; ///< position in `sprites` of the texture the next reset applies

        /// Applies the texture at `texIndex` as "_MainTex" of the four materials and moves
        /// `texIndex` on, back to 0 after the last one. Nothing without textures.
        void RefreshTexture();
        void Fields(eng::FieldVisitor& v);
    };

    struct PartScaleConvert {
        std::vector<float> data;
        void Fields(eng::FieldVisitor& v);
    };

    /// Money earned per earning tick, by blade level.
    struct EarnConfig {
        std::vector<std::int32_t> data;
        float tick = 1.0f; ///< seconds of blade time between two earnings
        EarnConfig() { data.reserve(5); }
        void Fields(eng::FieldVisitor& v);
    };

    /// The cut widths of one bracket level, by blade level.
    struct WeaponWidthConfigData1 {
        std::vector<float> data;
        void Fields(eng::FieldVisitor& v);
    };

    /// Mower models, widths and spin rates.
    struct MowerConfig {
        /// The yaw of each bracket arm about the up axis, degrees.
        struct AngleGroup {
            std::vector<std::int32_t> angles;
            void Fields(eng::FieldVisitor& v);
        };

        float LunZiSpeed = 200.0f; ///< wheel degrees per second per unit of speed
        ListData daoPan;
        ListData lunZi;
        ListData zhiJia;
        ListData yinQing;
        ListData tuiJinQi;
        std::vector<AngleGroup> zhiJiaAngleGroups;        ///< by bracket level
        std::vector<WeaponWidthConfigData1> _weaponWidth; ///< rows by bracket level
        float speed = 1.0f;
        float daoPanSpeed = 400.0f;
        float zhiJiaLenScale = 0.4f;
        float speedScale = 1.0f;

        /// The cut width at blade level `daoLv` in the row of bracket level `zhiJiaLv`.
        /// Throws std::out_of_range naming the level outside the table.
        float GetWeaponWidth(std::int32_t daoLv, std::int32_t zhiJiaLv) const;
        /// The model template of `partType` at `lv` (no label applied); nullptr for `None` or a list
        /// the asset lacks. Throws std::out_of_range naming `partType` for an undeclared value.
        eng::Object* GetPartModel3d(PartType partType, std::int32_t lv) const;
        void Fields(eng::FieldVisitor& v);
    };

    struct MowerTrunConfig {
        eng::AnimationCurve speedCure;
        eng::AnimationCurve turnCure;
        eng::AnimationCurve Cure;
        void Fields(eng::FieldVisitor& v);
    };

    /// The gains of one part type, by level.
    struct PartEffectValued {
        PartType partType = PartType::None;
        std::vector<float> datas;
        PartEffectValued() { datas.reserve(5); }
        void Fields(eng::FieldVisitor& v);
    };

    /// Speed gains and the temporary boost.
    struct PartEffectConfig {
        std::vector<PartEffectValued> data;
        /// Lookup cache of `GetGain` (index into `data`).
        std::map<PartType, std::size_t> dataDic;
        float tempSpeedScale = 1.3f; ///< speed factor during the boost
        float speedScaleDur = 2.0f;  ///< seconds of the boost
        std::int32_t speedScaleFrame = 240;
        float vignetteIntensity = 0.5f;

        /// The gain of `t` at `lv`. Throws std::out_of_range naming `t` when the asset has no gains
        /// for it, naming `lv` past the end of them.
        float GetGain(PartType t, std::int32_t lv);
        void Fields(eng::FieldVisitor& v);
    };

    /// The strip of the mower's part levels on screen.
    struct LevelsStripConfig {
        float popScale = 1.4f; ///< a cell's size as an upgrade lands, back to 1 with an overshoot
        float popDur = 0.35f;  ///< seconds of that pop
        void Fields(eng::FieldVisitor& v);
    };

    float scale = 0.5f; ///< size of the money counter's pulse
    float range = 2.0f;
    float dur = 0.15f; ///< seconds of that pulse
    eng::AnimationCurve animationCurve;
    InputCtrConfig inputCtrConfig;
    GrassConfig grassConfig;
    EarnConfig earnConfig;
    MowerConfig mowerConfig;
    PartEffectConfig partEffectConfig;
    PurchaseConfig purchaseConfig; ///< the buy button's price, the bought level and the part odds
    GoalConfig goalConfig;         ///< the goals, one at a time (none when the file has no section)
    AwayConfig awayConfig;         ///< what the mower earns while the game is away
    LevelsStripConfig levelsStripConfig;
    LawnConfig lawnConfig; ///< each lawn's earnings multiplier and look

    /// Every designer field of the asset.
    void Fields(eng::FieldVisitor& v);
    /// Checks the shapes the game relies on (five entries per per-level list, the width table,
    /// the arm angles, the gains the speed needs). Throws std::invalid_argument naming `where` and
    /// the field path.
    void Validate(const std::string& where) const;
    /// One line for each field that nothing in the game reads (it keeps its place so that files
    /// which set it still load) and that the asset sets to another value than its default, e.g.
    /// "mowerConfig.speed is 2, but nothing in the game reads it (...)". The loader logs them as
    /// warnings.
    std::vector<std::string> UnusedFieldsSet();
};

} // namespace game
