/*
 * Reads the designers' configuration record, answers per-level lookups from it and refuses values
 * the game cannot run with. Each record passes its members to a field visitor under their asset
 * names; the same walk serves the search for unused settings, which compares this configuration
 * with a default-built one. Validation checks in advance the list sizes and signs that the lookups
 * and the mower's speed rely on, and throws with the path of the first bad field. Some lookups
 * also write: the item and gain searches remember list positions, and the grass texture change
 * moves a stored index.
 */
#include "game/data/GameConfig.h"

#include "engine/assets/RecordValues.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/render/ShaderProperty.h"
#include "game/data/PartLvInfo.h"

#include <algorithm>
#include <stdexcept>

namespace game {

// Resolved once during static initialisation, so `RefreshTexture` passes a ready id for each
// material instead of the name.
const int GameConfig::MainTex = eng::PropertyToId("_MainTex");

namespace {

/// The fields the asset may hold that nothing in the game reads, with what the game goes by.
struct UnusedField {
    const char* section; ///< nullptr: a field of the whole configuration
    const char* name;
    const char* instead;
};
// `UnusedFieldsSet` looks up each section and name with a checked `at`, so both must match the
// strings used in the `Fields` methods; a name changed there but not here makes that call throw.
constexpr UnusedField kUnusedFields[] = {
    {nullptr, "range", "the money counter's pulse is scale and dur"},
    {"inputCtrConfig", "downCurve", "a pressed part pops with outBackDur and outBackCurve"},
    {"inputCtrConfig", "downScale", "a pressed part pops with outBackDur and outBackCurve"},
    {"inputCtrConfig", "downDur", "a pressed part pops with outBackDur and outBackCurve"},
    {"inputCtrConfig", "dragOffset", "a carried part keeps the point it was pressed at under the finger"},
    {"inputCtrConfig", "backCurve", "a part goes back to its slot over 0.25 s"},
    {"inputCtrConfig", "backDur", "a part goes back to its slot over 0.25 s"},
    {"inputCtrConfig", "sleceCurve", "nothing plays a selection"},
    {"inputCtrConfig", "jumpScale1", "a part jumps onto the mower with jumpPower and jumpDur"},
    {"inputCtrConfig", "jumpScale2", "a part jumps onto the mower with jumpPower and jumpDur"},
    {"inputCtrConfig", "jumpScale3", "a part jumps onto the mower with jumpPower and jumpDur"},
    {"mowerConfig", "speed",
     "the mower's speed comes from partEffectConfig's gains and mowerConfig.speedScale"},
    {"partEffectConfig", "speedScaleFrame", "the boost lasts speedScaleDur seconds"},
};

constexpr std::size_t kLevels = 5; // levels 0 to 4 index every per-level list

// Checked access for level lookups: a level past a configured list is a configuration fault, and
// it must surface as an error naming the parameter, never as a read past the end.
template <typename List>
const auto& At(const List& list, std::int32_t index, const char* parameter, const char* listName) {
    // The sign is tested before the cast, which would turn a negative index into a huge unsigned
    // number. With 5 entries, 4 is the last index accepted; 5 and -1 both throw.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw std::out_of_range(std::string(parameter) + ": " + std::to_string(index) + " is outside the " +
                                std::to_string(list.size()) + " entries of " + listName);
    // The result refers into the list itself, so it holds only while the list is neither resized
    // nor destroyed.
    return list[static_cast<std::size_t>(index)];
}

// Faults found by the checks are `invalid_argument`, while failed lookups throw `out_of_range`, so
// a bad configuration and a bad level can be told apart.
[[noreturn]] void Fault(const std::string& where, const std::string& what) {
    throw std::invalid_argument(where + ": " + what);
}

// Extra entries are accepted, but a list of 4 is a fault because level 4 would have nothing to
// read.
void NeedLevels(std::size_t count, const std::string& where) {
    if (count < kLevels)
        Fault(where, "expected at least 5 entries (levels 0 to 4), found " + std::to_string(count));
}

// Numbers whose sign breaks play: a duration of 0 never ends a tween, a negative speed drives the
// mower off the field, a negative earning takes money away. `what` says what the value is.
void NeedPositive(float value, const std::string& where, const char* what) {
    // The negated comparison also refuses NaN, for which every ordering test is false; `value <=
    // 0.0f` would let it through.
    if (!(value > 0.0f)) Fault(where, eng::NumberText(value) + " is not a positive " + what);
}
void NeedNotNegative(float value, const std::string& where, const char* what) {
    // Zero passes, so a level may earn or gain nothing; NaN fails, as in `NeedPositive`.
    if (!(value >= 0.0f)) Fault(where, eng::NumberText(value) + " is negative; " + what + " cannot be");
}

// `need` for every entry of a list, each named by its index.
template <typename T, typename Need>
void NeedEach(const std::vector<T>& values, const std::string& where, Need need, const char* what) {
    // The cast lets lists of other number types share the float checks. An empty list passes
    // without a call to `need`, so callers run `NeedLevels` first.
    for (std::size_t i = 0; i < values.size(); ++i)
        need(static_cast<float>(values[i]), where + "[" + std::to_string(i) + "]", what);
}

// Template lists may be left out of the asset; when given they cover every level.
void CheckListData(const GameConfig::ListData& list, const std::string& where) {
    if (!list.dataLis.empty()) NeedLevels(list.dataLis.size(), where + ".dataLis");
}

} // namespace

// ---- Records ----------------------------------------------------------------------------------

void GameConfig::DTConfig::Fields(eng::FieldVisitor& v) {
    // The quoted names are the asset's keys, so they must stay as they are even when a member is
    // renamed.
    eng::Field(v, "dur", dur);
    eng::Field(v, "vector3", vector3);
    eng::Field(v, "ease", ease);
}

// True when `lv` lies past the last entry, not on it: with 5 entries 4 gives false and 5 gives
// true, and an empty list gives true from level 0 on.
bool GameConfig::ListData::IsMax(std::int32_t lv) const {
    return lv >= static_cast<std::int32_t>(dataLis.size());
}

// Returns the object the list refers to, not a copy, after handing `lv` to its `PartLvInfo` if it
// has one; whatever that sets is therefore set on the shared template. An entry that refers to
// nothing gives nullptr, while a level outside the list throws.
eng::Object* GameConfig::ListData::GetTemplate(std::int32_t lv) const {
    eng::Object* tmpl = At(dataLis, lv, "lv", "dataLis").Get();
    if (!tmpl) return nullptr;
    // Templates sleep below the inactive template holder, so inactive objects are searched too.
    if (PartLvInfo* label = tmpl->GetComponentInChildren<PartLvInfo>(true)) label->ApplayLv(lv);
    return tmpl;
}

void GameConfig::ListData::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "dataLis", dataLis);
}

void GameConfig::InputItemData::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "partType", partType);
    eng::Field(v, "_data", _data);
}

// Finds the entry of a part type through remembered positions, or else by a scan from the front,
// so of two entries with the same type the earlier one wins. Positions are never refreshed, so
// `itemData` must keep its order once lookups have begun, and the returned pointer lasts only
// until the list reallocates.
const GameConfig::InputItemData* GameConfig::InputCtrConfig::GetItem(PartType t) {
    if (!_itemDic) _itemDic.emplace();
    // An index is remembered rather than a pointer, so a reallocated list does no harm here, and
    // `at` throws if the list has become too short.
    if (auto it = _itemDic->find(t); it != _itemDic->end()) return &itemData.at(it->second);
    for (std::size_t i = 0; i < itemData.size(); ++i) {
        if (itemData[i].partType != t) continue;
        _itemDic->emplace(t, i);
        return &itemData[i];
    }
    // A miss is not remembered: the next call scans (and reports) again.
    eng::Log::Error("not find the data type of the " + EnumName(t));
    return nullptr;
}

// The fields named in `kUnusedFields` are visited too; without that, `UnusedFieldsSet` could not
// find their values.
void GameConfig::InputCtrConfig::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "downCurve", downCurve);
    eng::Field(v, "downScale", downScale);
    eng::Field(v, "downDur", downDur);
    eng::Field(v, "dragOffset", dragOffset);
    eng::Field(v, "backCurve", backCurve);
    eng::Field(v, "backDur", backDur);
    eng::Field(v, "sleceCurve", sleceCurve);
    eng::Field(v, "jumpScale1", jumpScale1);
    eng::Field(v, "jumpScale2", jumpScale2);
    eng::Field(v, "jumpScale3", jumpScale3);
    eng::Field(v, "outBackDur", outBackDur);
    eng::Field(v, "outBackCurve", outBackCurve);
    eng::Field(v, "itemData", itemData);
    eng::Field(v, "clickSub", clickSub);
    eng::Field(v, "clickMaxSpeed", clickMaxSpeed);
    eng::Field(v, "clickLerp", clickLerp);
    eng::Field(v, "jumpPower", jumpPower);
    eng::Field(v, "jumpDur", jumpDur);
    eng::Field(v, "model3DArtScale", model3DArtScale);
    eng::Field(v, "model3DArtScale_LunTai", model3DArtScale_LunTai);
    eng::Field(v, "model3DArtScale_YinQing", model3DArtScale_YinQing);
}

// Puts the texture at `texIndex` on the grass materials and then moves the index on, so the
// configured index is the first one shown. With 3 sprites and a start of 1, successive calls show
// 1, 2, 0, 1.
void GameConfig::GrassConfig::RefreshTexture() {
    // Without sprites the materials keep the texture they have; going on would make `At` throw.
    if (sprites.empty()) return;
    const eng::AssetRef<eng::Texture> texture = At(sprites, texIndex, "texIndex", "sprites");
    ++texIndex;
    // Wrapping straight after the step keeps the stored index valid for the next call's `At`.
    if (texIndex >= static_cast<std::int32_t>(sprites.size())) texIndex = 0;
    // The list holds pointers to the references, so nothing is copied, and a material the asset
    // leaves unset is skipped.
    for (eng::AssetRef<eng::Material>* material :
         {&grassMaterial, &grassLandMaterial, &grassEffectMaterial1, &grassEffectMaterial2})
        if (*material) (*material)->SetTexture(GameConfig::MainTex, texture);
}

void GameConfig::GrassConfig::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "effectOffset", effectOffset);
    eng::Field(v, "grassMaterial", grassMaterial);
    eng::Field(v, "grassLandMaterial", grassLandMaterial);
    eng::Field(v, "grassEffectMaterial1", grassEffectMaterial1);
    eng::Field(v, "grassEffectMaterial2", grassEffectMaterial2);
    eng::Field(v, "sprites", sprites);
    eng::Field(v, "areaScale", areaScale);
    eng::Field(v, "rotateOffset", rotateOffset);
    eng::Field(v, "areaOffset", areaOffset);
    eng::Field(v, "texIndex", texIndex);
}

void GameConfig::PartScaleConvert::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "data", data);
}

void GameConfig::EarnConfig::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "data", data);
    eng::Field(v, "tick", tick);
}

void GameConfig::WeaponWidthConfigData1::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "data", data);
}

void GameConfig::MowerConfig::AngleGroup::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "angles", angles);
}

// The row is the bracket level and the column the blade level, the reverse of the parameter order:
// `GetWeaponWidth(2, 4)` reads entry 2 of row 4.
float GameConfig::MowerConfig::GetWeaponWidth(std::int32_t daoLv, std::int32_t zhiJiaLv) const {
    return At(At(_weaponWidth, zhiJiaLv, "zhiJiaLv", "_weaponWidth").data, daoLv, "daoLv",
              "_weaponWidth row");
}

// Chooses the model list by part type and reads the entry for `lv`. The result is nullptr for
// `None`, for a type whose list is empty and for an entry that refers to nothing; a level outside
// a filled list throws. Unlike `ListData::GetTemplate`, it does not touch the level label.
eng::Object* GameConfig::MowerConfig::GetPartModel3d(PartType partType, std::int32_t lv) const {
    const ListData* list = nullptr;
    switch (partType) {
    case PartType::None:
        return nullptr;
    case PartType::DaoPian:
        list = &daoPan;
        break;
    case PartType::ZhiJia:
        list = &zhiJia;
        break;
    case PartType::LunTai:
        list = &lunZi;
        break;
    case PartType::TuiJinQi:
        list = &tuiJinQi;
        break;
    case PartType::YinQing:
        list = &yinQing;
        break;
    // Reached by a value that is no declared member, such as an arbitrary number cast to
    // `PartType`.
    default:
        throw std::out_of_range("partType: " + std::to_string(static_cast<std::int32_t>(partType)) +
                                " is not a PartType");
    }
    // A list the asset leaves out holds no entries.
    if (list->dataLis.empty()) return nullptr;
    return At(list->dataLis, lv, "lv", "dataLis").Get();
}

void GameConfig::MowerConfig::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "LunZiSpeed", LunZiSpeed);
    eng::Field(v, "daoPan", daoPan);
    eng::Field(v, "lunZi", lunZi);
    eng::Field(v, "zhiJia", zhiJia);
    eng::Field(v, "yinQing", yinQing);
    eng::Field(v, "tuiJinQi", tuiJinQi);
    eng::Field(v, "zhiJiaAngleGroups", zhiJiaAngleGroups);
    eng::Field(v, "_weaponWidth", _weaponWidth);
    eng::Field(v, "speed", speed);
    eng::Field(v, "daoPanSpeed", daoPanSpeed);
    eng::Field(v, "zhiJiaLenScale", zhiJiaLenScale);
    eng::Field(v, "speedScale", speedScale);
}

void GameConfig::MowerTrunConfig::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "speedCure", speedCure);
    eng::Field(v, "turnCure", turnCure);
    eng::Field(v, "Cure", Cure);
}

void GameConfig::PartEffectValued::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "partType", partType);
    eng::Field(v, "datas", datas);
}

// Looks up the speed gain of a part type at a level, remembering where the type's entry lies after
// the first search; the earliest entry of a type wins. `Validate` demands entries only for tyre,
// thruster and engine, so asking for another type can throw even on a valid configuration.
float GameConfig::PartEffectConfig::GetGain(PartType t, std::int32_t lv) {
    std::size_t index = 0;
    if (auto it = dataDic.find(t); it != dataDic.end()) {
        index = it->second;
    } else {
        std::size_t i = 0;
        while (i < data.size() && data[i].partType != t)
            ++i;
        if (i == data.size()) throw std::out_of_range("t: the configuration has no gains for " + EnumName(t));
        // Only a type that was found is remembered; a missing one is searched for, and throws, on
        // each call.
        dataDic.emplace(t, i);
        index = i;
    }
    return At(data.at(index).datas, lv, "lv", "datas");
}

void GameConfig::PartEffectConfig::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "data", data);
    eng::Field(v, "tempSpeedScale", tempSpeedScale);
    eng::Field(v, "speedScaleDur", speedScaleDur);
    eng::Field(v, "speedScaleFrame", speedScaleFrame);
    eng::Field(v, "vignetteIntensity", vignetteIntensity);
}

void GameConfig::LevelsStripConfig::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "popScale", popScale);
    eng::Field(v, "popDur", popDur);
}

// ---- The asset --------------------------------------------------------------------------------

void GameConfig::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "scale", scale);
    eng::Field(v, "range", range);
    eng::Field(v, "dur", dur);
    eng::Field(v, "animationCurve", animationCurve);
    eng::Field(v, "inputCtrConfig", inputCtrConfig);
    eng::Field(v, "grassConfig", grassConfig);
    eng::Field(v, "earnConfig", earnConfig);
    eng::Field(v, "mowerConfig", mowerConfig);
    eng::Field(v, "partEffectConfig", partEffectConfig);
    eng::Field(v, "goalConfig", goalConfig);
    eng::Field(v, "awayConfig", awayConfig);
    eng::Field(v, "levelsStripConfig", levelsStripConfig);
    eng::Field(v, "purchaseConfig", purchaseConfig);
    eng::Field(v, "lawnConfig", lawnConfig);
}

// Returns one line for each listed field whose value differs from that of a default-built
// configuration, and an empty list when there is none.
std::vector<std::string> GameConfig::UnusedFieldsSet() {
    GameConfig defaults;
    const nlohmann::json set = eng::RecordValues([this](eng::FieldVisitor& v) { Fields(v); });
    const nlohmann::json plain = eng::RecordValues([&defaults](eng::FieldVisitor& v) { defaults.Fields(v); });
    std::vector<std::string> lines;
    for (const UnusedField& f : kUnusedFields) {
        // An entry without a section is looked up at the top level of the record, the others
        // inside their section.
        const nlohmann::json& in = f.section ? set.at(f.section) : set;
        const nlohmann::json& by = f.section ? plain.at(f.section) : plain;
        // A difference from the default is the only sign that a field was set, so an asset that
        // spells out the default value gets no line.
        if (in.at(f.name) == by.at(f.name)) continue;
        const std::string path = f.section ? std::string(f.section) + "." + f.name : f.name;
        lines.push_back(path + " is " + in.at(f.name).dump() + ", but nothing in the game reads it (" +
                        f.instead + ")");
    }
    return lines;
}

// Throws at the first fault, so one call reports a single problem even if there are more. `where`
// becomes the front of each path: with "cfg", a bad third earning is reported at
// `cfg.earnConfig.data[2]`.
void GameConfig::Validate(const std::string& where) const {
    NeedPositive(dur, where + ".dur", "duration (seconds)");
    goalConfig.Validate(where + ".goalConfig");
    awayConfig.Validate(where + ".awayConfig");
    NeedPositive(levelsStripConfig.popDur, where + ".levelsStripConfig.popDur", "duration (seconds)");
    NeedPositive(levelsStripConfig.popScale, where + ".levelsStripConfig.popScale", "a size");
    lawnConfig.Validate(where + ".lawnConfig");
    const std::string click = where + ".inputCtrConfig";
    NeedPositive(inputCtrConfig.outBackDur, click + ".outBackDur", "duration (seconds)");
    NeedPositive(inputCtrConfig.jumpDur, click + ".jumpDur", "duration (seconds)");
    NeedNotNegative(inputCtrConfig.clickSub, click + ".clickSub", "a decay per second");
    NeedNotNegative(inputCtrConfig.clickMaxSpeed, click + ".clickMaxSpeed", "a speed");

    const std::string input = where + ".inputCtrConfig.itemData";
    for (std::size_t i = 0; i < inputCtrConfig.itemData.size(); ++i)
        CheckListData(inputCtrConfig.itemData[i]._data, input + "[" + std::to_string(i) + "]._data");

    const std::string grass = where + ".grassConfig";
    const auto sprites = static_cast<std::int32_t>(grassConfig.sprites.size());
    // With no sprites the index does not matter, because `RefreshTexture` returns before using it.
    // Otherwise it must suit that method's first lookup: 0 to 2 for 3 sprites.
    if (sprites > 0 && (grassConfig.texIndex < 0 || grassConfig.texIndex >= sprites))
        Fault(grass + ".texIndex", std::to_string(grassConfig.texIndex) + " is outside the " +
                                       std::to_string(sprites) + " sprites");

    NeedLevels(earnConfig.data.size(), where + ".earnConfig.data");
    NeedEach(earnConfig.data, where + ".earnConfig.data", NeedNotNegative, "an earning");
    NeedPositive(earnConfig.tick, where + ".earnConfig.tick", "duration (seconds)");
    purchaseConfig.Validate(where + ".purchaseConfig");

    const std::string mower = where + ".mowerConfig";
    NeedPositive(mowerConfig.speedScale, mower + ".speedScale", "factor on the mower's speed");
    // The mower carries a blade model of its blade level from the first frame on.
    if (mowerConfig.daoPan.dataLis.empty())
        Fault(mower + ".daoPan.dataLis", "missing: the mower's blade models, one per level 0 to 4");
    // The blade list is known to be filled by now, so this demands all five levels of it. The
    // other four lists may be empty, in which case `GetPartModel3d` gives nullptr.
    CheckListData(mowerConfig.daoPan, mower + ".daoPan");
    CheckListData(mowerConfig.lunZi, mower + ".lunZi");
    CheckListData(mowerConfig.zhiJia, mower + ".zhiJia");
    CheckListData(mowerConfig.yinQing, mower + ".yinQing");
    CheckListData(mowerConfig.tuiJinQi, mower + ".tuiJinQi");
    NeedLevels(mowerConfig.zhiJiaAngleGroups.size(), mower + ".zhiJiaAngleGroups");
    // Indexing up to level 4 relies on the `NeedLevels` call just before. Level 0 needs 1 angle
    // and level 4 needs 5; surplus angles and groups past level 4 are accepted.
    for (std::size_t lv = 0; lv < kLevels; ++lv) {
        const std::size_t angles = mowerConfig.zhiJiaAngleGroups[lv].angles.size();
        if (angles < lv + 1)
            Fault(mower + ".zhiJiaAngleGroups[" + std::to_string(lv) + "].angles",
                  "bracket level " + std::to_string(lv) + " shows " + std::to_string(lv + 1) +
                      " arms, found " + std::to_string(angles) + " angles");
    }
    NeedLevels(mowerConfig._weaponWidth.size(), mower + "._weaponWidth");
    // Rows past level 4 are checked as strictly as the first five, though rows may differ in
    // length beyond the fifth entry.
    for (std::size_t row = 0; row < mowerConfig._weaponWidth.size(); ++row) {
        const std::string rowWhere = mower + "._weaponWidth[" + std::to_string(row) + "].data";
        NeedLevels(mowerConfig._weaponWidth[row].data.size(), rowWhere);
        // The lanes are as far apart as the cut is wide: a width of 0 mows one lane for ever.
        NeedEach(mowerConfig._weaponWidth[row].data, rowWhere, NeedPositive, "cut width");
    }

    const std::string effect = where + ".partEffectConfig";
    NeedPositive(partEffectConfig.tempSpeedScale, effect + ".tempSpeedScale", "speed factor");
    NeedPositive(partEffectConfig.speedScaleDur, effect + ".speedScaleDur", "duration (seconds)");
    const std::string gains = effect + ".data";
    // Entries of every part type are checked, including those the speed does not use. The search
    // for the lowest gain further down depends on each list having five values.
    for (std::size_t i = 0; i < partEffectConfig.data.size(); ++i) {
        const std::string entry = gains + "[" + std::to_string(i) + "].datas";
        NeedLevels(partEffectConfig.data[i].datas.size(), entry);
        NeedEach(partEffectConfig.data[i].datas, entry, NeedNotNegative, "a speed gain");
    }
    // The mower's speed combines these three gains from its first frame on.
    for (PartType t : {PartType::LunTai, PartType::TuiJinQi, PartType::YinQing}) {
        bool found = false;
        for (const PartEffectValued& e : partEffectConfig.data)
            found = found || e.partType == t;
        if (!found) Fault(gains, "no entry for " + EnumName(t) + " (the mower's speed needs it)");
    }
    // The speed is (tyre + engine) x thruster at any mix of levels: it must never come out 0.
    auto lowest = [this](PartType t) {
        // Takes the first entry of the type, as `GetGain` does, and only its gains for levels 0 to
        // 4, so a 0 further along the list does not count.
        for (const PartEffectValued& e : partEffectConfig.data)
            if (e.partType == t) return *std::min_element(e.datas.begin(), e.datas.begin() + kLevels);
        // The three types asked for were all found by the loop before, so this only completes the
        // function; a 0 would lead to the fault below.
        return 0.0f;
    };
    // No gain is negative here, so the lowest of each type together give the slowest mix and no
    // other needs testing. Lowest gains of 0 for tyre, 1.5 for engine and 2 for thruster give (0 +
    // 1.5) x 2 = 3 and pass; a lowest thruster gain of 0 fails whatever the others are.
    if (!(lowest(PartType::LunTai) + lowest(PartType::YinQing) > 0.0f) ||
        !(lowest(PartType::TuiJinQi) > 0.0f))
        Fault(gains, "with these gains the mower's speed is 0 at some mix of levels (tyre and engine gains "
                     "add up, the thruster's multiplies)");
}

} // namespace game
