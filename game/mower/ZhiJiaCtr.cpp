/*
 * Poses the bracket's arms from two levels: the bracket level decides which arms show and at what
 * angle, and both levels decide how long they are. Level listeners drive this in play. SetConfig
 * drives the same posing code through each pair of levels and measures the arm tips, so the
 * cut-width table matches what the player sees.
 */
#include "game/mower/ZhiJiaCtr.h"

#include "engine/core/Object.h"
#include "game/data/DataManager.h"
#include "game/data/Require.h"
#include "game/mower/PartModelSwap.h"

#include <stdexcept>
#include <string>

namespace game {

namespace {

constexpr std::int32_t kLevels = 5; // bracket and blade levels 0 to 4

// The tip of an arm: the first child of its stretchable piece.
eng::Transform& Tip(const eng::ObjectRef& arm, std::size_t index) {
    eng::Object* o = arm.Get();
    if (!o) throw std::out_of_range("ls: arm " + std::to_string(index) + " is missing");
    return o->transform().GetChild(0).GetChild(0);
}

} // namespace

void ZhiJiaCtr::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "effect", effect);
    eng::Field(v, "ls", ls);
}

void ZhiJiaCtr::OnEnable() {
    DataManager* dm = DataManager::Instance();
    dm->zhiJiaLv.AddValueChangedWithTrigger([this](std::int32_t lv) { Refresh(lv); }, this);
    // Refresh reads the current blade level itself, so this listener only has to handle later
    // changes.
    dm->daoPianLv.OnValueChanged.Add([this](std::int32_t lv) { OnDaoLevelChanged(lv); }, this);
}

void ZhiJiaCtr::OnDisable() {
    if (DataManager* dm = DataManager::Instance()) {
        dm->zhiJiaLv.OnValueChanged.Remove(this);
        dm->daoPianLv.OnValueChanged.Remove(this);
    }
}

eng::Vec3 ZhiJiaCtr::ArmScale(std::int32_t zhijiaLv, std::int32_t daoLv) {
    const GameConfig::MowerConfig& config = RequireConfig().mowerConfig;
    const float w = config.GetWeaponWidth(daoLv, 0);
    // Only the forward axis stretches: the blade mounts ride on the tips, not inside the piece.
    return eng::Vec3(1.0f, 1.0f, 0.6f + static_cast<float>(zhijiaLv) * config.zhiJiaLenScale + 0.1f * w);
}

eng::Transform* ZhiJiaCtr::Piece(std::size_t i) const {
    eng::Object* arm = ls[i].Get();
    if (!arm || arm->transform().childCount() == 0) return nullptr;
    return &arm->transform().GetChild(0);
}

void ZhiJiaCtr::Refresh(std::int32_t zhijiaLv) {
    Refresh(zhijiaLv, DataManager::Instance()->daoPianLv.value());
    mower::ReplayEffect(effect);
}

void ZhiJiaCtr::Refresh(std::int32_t zhijiaLv, std::int32_t daoLv) {
    const GameConfig::MowerConfig& config = RequireConfig().mowerConfig;
    for (std::size_t i = 0; i < ls.size(); ++i) {
        eng::Object* arm = ls[i].Get();
        if (!arm) continue;
        // Level 0 shows arm 0 and level 2 shows arms 0 to 2. The signed comparison makes a
        // negative level hide every arm.
        if (static_cast<std::int32_t>(i) > zhijiaLv) {
            arm->SetActive(false);
            continue;
        }
        if (eng::Transform* piece = Piece(i)) piece->SetLocalScale(ArmScale(zhijiaLv, daoLv));
        arm->SetActive(true);
        if (zhijiaLv < 0 || static_cast<std::size_t>(zhijiaLv) >= config.zhiJiaAngleGroups.size())
            throw std::out_of_range("zhijiaLv: " + std::to_string(zhijiaLv) + " has no angle group");
        const std::vector<std::int32_t>& angles =
            config.zhiJiaAngleGroups[static_cast<std::size_t>(zhijiaLv)].angles;
        // Only shown arms need an angle, so the group of level 2 must hold at least three when all
        // its arms exist.
        if (i >= angles.size())
            throw std::out_of_range("zhijiaLv: the angle group of level " + std::to_string(zhijiaLv) +
                                    " has no angle for arm " + std::to_string(i));
        arm->transform().SetLocalRotation(
            eng::QuatFromEuler(eng::Vec3(0.0f, static_cast<float>(angles[i]), 0.0f)));
    }
}

// The blade level affects only the length, so angles and visibility stay as they are and no effect
// plays. Hidden arms are stretched too.
void ZhiJiaCtr::OnDaoLevelChanged(std::int32_t daoLv) {
    for (std::size_t i = 0; i < ls.size(); ++i)
        if (eng::Transform* piece = Piece(i))
            piece->SetLocalScale(ArmScale(DataManager::Instance()->zhiJiaLv.value(), daoLv));
}

void ZhiJiaCtr::SetConfig() {
    GameConfig::MowerConfig& config = RequireConfig().mowerConfig;
    if (config._weaponWidth.empty())
        throw std::out_of_range("_weaponWidth: row 0 (the designer's widths) is missing");
    // The tool fills rows 1 to 4; a table that is short of them is widened first.
    if (config._weaponWidth.size() < static_cast<std::size_t>(kLevels)) config._weaponWidth.resize(kLevels);
    // Starts at 1 because row 0 is the input: both the arm length and the measured width read it.
    for (std::int32_t l = 1; l < kLevels; ++l) {
        std::vector<float>& row = config._weaponWidth[static_cast<std::size_t>(l)].data;
        if (row.size() < static_cast<std::size_t>(kLevels)) row.resize(kLevels, 0.0f);
        for (std::int32_t d = 0; d < kLevels; ++d) {
            // The arms must be posed before their tips are read below.
            Refresh(l, d);
            if (static_cast<std::size_t>(l) >= ls.size())
                throw std::out_of_range("ls: bracket level " + std::to_string(l) + " needs arm " +
                                        std::to_string(l));
            const float a = Tip(ls[0], 0).position().x;
            const float b = Tip(ls[static_cast<std::size_t>(l)], static_cast<std::size_t>(l)).position().x;
            // The span between the outer tips plus half a blade at either end: tips at -1 and 2
            // with a blade width of 1.5 give 4.5. The difference is signed, so arm `l` has to lie
            // on the greater x side of arm 0.
            row[static_cast<std::size_t>(d)] = b - a + config.GetWeaponWidth(d, 0);
        }
    }
    // This overload returns to the player's current blade level instead of the last one tried in
    // the loop.
    Refresh(0);
}

std::vector<std::vector<float>> ZhiJiaCtr::RunSetConfig() {
    SetConfig();
    std::vector<std::vector<float>> table;
    for (const GameConfig::WeaponWidthConfigData1& row : RequireConfig().mowerConfig._weaponWidth)
        table.push_back(row.data);
    return table;
}

} // namespace game
