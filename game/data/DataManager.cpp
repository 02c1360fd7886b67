/*
 * Holds the player's saved progress as properties that read and write the save store, together
 * with the workshop's slots, the parts still in the air and the refunds still owed. Those three
 * workshop lists are written as one text by WriteWorkshop, and LoadWorkshop settles what an
 * earlier run left pending. Methods that change several saved values together hold a SaveCtr::Step
 * while they do so. Init comes before play, since it fetches the store and subscribes to level
 * changes.
 */
#include "game/data/DataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/GameConfig.h"
#include "game/data/LawnRules.h"
#include "game/data/PurchaseConfig.h"
#include "game/data/StoredKeys.h"
#include "game/foundation/ExtentionFun.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace game {

namespace {

[[noreturn]] void ThrowNotAPartType(PartType partType) {
    throw std::out_of_range("partType: " + std::to_string(static_cast<std::int32_t>(partType)) +
                            " is not a PartType");
}

} // namespace

// Levels start at 0, while the purchase count and lawn number start at 1. The goals receive the
// same property builder, so their keys get the same range handling as the members here.
DataManager::DataManager()
    : daoPianLv(BuildSavIntProperty(std::string(SaveKeys::kDaoPian), 0)),
      zhiJiaLv(BuildSavIntProperty(std::string(SaveKeys::kZhiJia), 0)),
      lunTaiLv(BuildSavIntProperty(std::string(SaveKeys::kLunTai), 0)),
      tuiJinQiLv(BuildSavIntProperty(std::string(SaveKeys::kTuiJinQi), 0)),
      yinQingLv(BuildSavIntProperty(std::string(SaveKeys::kYinQing), 0)),
      buyTimes(BuildSavIntProperty(std::string(SaveKeys::kBuyTimes), 1)),
      goals([](std::string key, std::int32_t def) { return BuildSavIntProperty(std::move(key), def); }),
      lawnNumber(BuildSavIntProperty(std::string(SaveKeys::kLawnNumber), 1)) {}

// The store must be assigned first because MendSwitches uses it directly. Call this once: a second
// call would list the parts and subscribe to them again.
void DataManager::Init() {
    save = SaveCtr::Shared();
    InitGameData();
    MendSwitches();
}

void DataManager::MendSwitches() {
    for (std::string_view key : SwitchKeys()) {
        const StoredKey* stored = FindStoredKey(key);
        // The result is dropped because the call is made for its effect on the store. A switch
        // with no stored value is left alone.
        if (stored && save->Exit(key)) save->GetRepaired(key, stored->def, stored->min, stored->max);
    }
}

void DataManager::InitGameData() {
    ForEachEnums<PartType>([this](PartType t) {
        // None is tested first because CheckMaxLv would ask GetPartLvSav for it, which logs an
        // error.
        if (t == PartType::None || CheckMaxLv(t)) return;
        notMaxLvParts.push_back(t);
        GetPartLvSav(t)->OnValueChanged.Add([this, t](std::int32_t value) { OnPartLvChanged(t, value); });
    });
}

void DataManager::OnPartLvChanged(PartType t, std::int32_t) {
    // The level is read again rather than taken from the event: both say the same after a change.
    if (!CheckMaxLv(t)) return;
    // A part that is no longer listed is simply not found, so further changes at the top level do
    // nothing.
    const auto it = std::find(notMaxLvParts.begin(), notMaxLvParts.end(), t);
    if (it != notMaxLvParts.end()) notMaxLvParts.erase(it);
}

// The pointer refers to a member, so it is valid only as long as this manager. None gives null,
// which callers must rule out first or check for; a number outside the enum falls past the switch
// and throws.
IntProperty* DataManager::GetPartLvSav(PartType partType) {
    switch (partType) {
    case PartType::None:
        eng::Log::Error(" GetPartLvSav None");
        return nullptr;
    case PartType::DaoPian:
        return &daoPianLv;
    case PartType::ZhiJia:
        return &zhiJiaLv;
    case PartType::LunTai:
        return &lunTaiLv;
    case PartType::TuiJinQi:
        return &tuiJinQiLv;
    case PartType::YinQing:
        return &yinQingLv;
    }
    ThrowNotAPartType(partType);
}

// Writes the level it is given, even a lower one, which StartNewLawn needs to reset parts to 0.
// Callers that must only raise a level compare first.
void DataManager::Set(PartType partType, std::int32_t lv) {
    if (partType == PartType::None) return;
    if (!IsDefined(partType)) ThrowNotAPartType(partType);
    GetPartLvSav(partType)->Set(lv, true);
}

bool DataManager::CanUpgrade(const ItemPanelData& itemPanelData) {
    // An empty slot has nothing to offer (and `None` has no level to compare with).
    if (itemPanelData.partType == PartType::None) return false;
    const std::int32_t stored = GetPartLvSav(itemPanelData.partType)->value();
    // Parts in the air count as landed, so the same gain is not offered twice. With level 1 stored
    // and a level 3 part falling, another level 3 is no upgrade but a level 4 is.
    return LevelOnceLanded(itemPanelData.partType, stored, _pendingDrops) < itemPanelData.lv;
}

// Landing sets a level rather than adding to it, so the result is the highest of the stored level
// and the matching drops, whatever their order.
std::int32_t DataManager::LevelOnceLanded(PartType partType, std::int32_t stored,
                                          std::span<const ItemPanelData> inAir) {
    std::int32_t lv = stored;
    for (const ItemPanelData& drop : inAir)
        if (drop.partType == partType) lv = std::max(lv, drop.lv);
    return lv;
}

// Saved before the part lands, so that if the run ends in between, LoadWorkshop can still grant
// it.
void DataManager::AddPendingDrop(const ItemPanelData& part) {
    _pendingDrops.push_back(part);
    WriteWorkshop();
}

void DataManager::LandDrop(const ItemPanelData& part) {
    SaveCtr::Step step;
    // Only one equal entry is removed: two identical parts in the air need two landings.
    const auto it = std::find(_pendingDrops.begin(), _pendingDrops.end(), part);
    if (it != _pendingDrops.end()) _pendingDrops.erase(it);
    // A level 2 part landing on a stored level 3 changes nothing and counts towards no goal.
    if (part.partType != PartType::None && GetPartLvSav(part.partType)->value() < part.lv) {
        Set(part.partType, part.lv);
        goals.Count({GoalKind::Upgrade, part.partType, part.lv});
    }
    WriteWorkshop();
}

void DataManager::AddPendingRefund(std::int32_t refund) {
    _pendingRefunds.push_back(refund);
    WriteWorkshop();
}

// `owed` finds the recorded entry and `paid` is the money added, so the two may differ. The
// payment and the shortened list belong in one step: money saved beside the old list would be paid
// again by LoadWorkshop.
void DataManager::PayRefund(std::int32_t owed, std::int32_t paid) {
    SaveCtr::Step step;
    const auto it = std::find(_pendingRefunds.begin(), _pendingRefunds.end(), owed);
    if (it != _pendingRefunds.end()) _pendingRefunds.erase(it);
    TokenSav.GetSav(TokenType::Money).Add(paid);
    WriteWorkshop();
}

void DataManager::SaveWorkshop(std::vector<ItemPanelData> slots) {
    _workshopSlots = std::move(slots);
    WriteWorkshop();
}

// Slots, drops and refunds share one text, so the saved slots cannot disagree with the saved
// pending lists.
void DataManager::WriteWorkshop() {
    SaveCtr::Instance()->Set(SaveKeys::kWorkshopGrid,
                             WorkshopGridSav{_workshopSlots, _pendingDrops, _pendingRefunds}.Encode());
}

// Returns the slots to show, possibly fewer than `slotCount`, and an empty list when nothing
// usable is stored. Drops are used without a check for None, so Decode must refuse such entries,
// as the workshop grid fuzzer demands.
std::vector<ItemPanelData> DataManager::LoadWorkshop(size_t slotCount) {
    SaveCtr& sav = *SaveCtr::Instance();
    const std::optional<eng::SettingValue> raw = sav.GetRaw(SaveKeys::kWorkshopGrid);
    const std::optional<eng::UnfitValue> unfit = raw ? std::nullopt : sav.GetUnfit(SaveKeys::kWorkshopGrid);
    if (!raw && !unfit) return {};
    const std::string* text = raw ? std::get_if<std::string>(&*raw) : nullptr;
    std::optional<WorkshopGridSav> grid = text ? WorkshopGridSav::Decode(*text) : std::nullopt;
    SaveCtr::Step step;
    // Reached by a text that does not decode, a value of another type, or one the store reports as
    // unfit.
    if (!grid) {
        // The copy has to be taken before WriteWorkshop replaces the value under the same key.
        const std::string aside =
            sav.KeepAside(SaveKeys::kWorkshopGrid, text    ? *text
                                                   : unfit ? unfit->text
                                                           : std::string("(not a text)"));
        eng::Log::Error("settings: the saved workshop grid cannot be read; it is kept as \"" + aside +
                        "\" and the workshop starts empty");
        _workshopSlots.clear();
        WriteWorkshop();
        return {};
    }
    // With 12 saved slots and a workshop of 9, the last 3 are cut; an equal count is left as it
    // is.
    const bool trimmed = grid->slots.size() > slotCount;
    if (trimmed) {
        // The workshop has fewer slots than the grid: the first ones stay, and when a part is in
        // the rest the whole grid is kept aside, so none is lost without a word.
        const auto rest = grid->slots.begin() + static_cast<std::ptrdiff_t>(slotCount);
        const auto parts = std::count_if(rest, grid->slots.end(),
                                         [](const ItemPanelData& p) { return p.partType != PartType::None; });
        if (parts > 0) {
            // `text` cannot be null here, since a grid exists only when it was decoded from it.
            const std::string aside = sav.KeepAside(SaveKeys::kWorkshopGrid, *text);
            eng::Log::Warning("settings: the saved workshop grid has " + std::to_string(grid->slots.size()) +
                              " slots and the workshop " + std::to_string(slotCount) + " (kept as \"" +
                              aside + "\"), using the first " + std::to_string(slotCount) + "; " +
                              std::to_string(parts) + " part(s) beyond them are not in the workshop");
        }
        grid->slots.erase(rest, grid->slots.end());
    }
    _workshopSlots = grid->slots;
    // Parts that were in the air when the last run ended land now, and refunds owed are paid.
    for (const ItemPanelData& drop : grid->drops)
        if (GetPartLvSav(drop.partType)->value() < drop.lv) Set(drop.partType, drop.lv);
    for (std::int32_t refund : grid->refunds)
        TokenSav.GetSav(TokenType::Money).Add(refund);
    // WriteWorkshop encodes the lists in memory, which the loaded drops and refunds never joined.
    // Settled entries thus leave the store and are not granted again at the next start.
    if (trimmed || !grid->drops.empty() || !grid->refunds.empty()) WriteWorkshop();
    return grid->slots;
}

// Indexed by the enum's value; the entry for None keeps its initial 0.
PartLevels DataManager::Levels() {
    PartLevels levels{};
    ForEachEnums<PartType>([&](PartType t) {
        if (t != PartType::None) levels[static_cast<size_t>(t)] = GetPartLvSav(t)->value();
    });
    return levels;
}

std::optional<std::int32_t> DataManager::CollectGoal() {
    return goals.Collect(TokenSav.GetSav(TokenType::Money), Levels());
}

float DataManager::EarnMultiplier() {
    const GameConfig* config = GameConfig::FindLoaded();
    // Without a loaded configuration the factor is 1, which leaves earnings unchanged.
    return config ? LawnMultiplier(config->lawnConfig, lawnNumber.value()) : 1.0f;
}

bool DataManager::CanStartNewLawn() {
    const PartLevels levels = Levels();
    // The first entry, that of None, is dropped because it is no part's level.
    return game::CanStartNewLawn(std::span(levels).subspan(1), kMaxLvThreshold);
}

// Returns false with nothing changed when the levels do not allow it.
bool DataManager::StartNewLawn() {
    if (!CanStartNewLawn()) return false;
    SaveCtr::Step step;
    ForEachEnums<PartType>([this](PartType t) {
        if (t != PartType::None) Set(t, 0);
    });
    TokenSav.GetSav(TokenType::Money).Set(0, true);
    buyTimes.Set(1, true);
    // Slots are overwritten rather than removed, so the saved grid keeps its length.
    for (ItemPanelData& slot : _workshopSlots)
        slot = ItemPanelData{};
    // Cleared before the write, or the next LoadWorkshop would grant the old lawn's parts and
    // money on the new one.
    _pendingDrops.clear();
    _pendingRefunds.clear();
    WriteWorkshop();
    goals.Restart();
    lawnNumber.Add(1, true);
    return true;
}

// The comparison is strict: a level equal to the threshold is not yet the maximum. None has no
// property and gives false.
bool DataManager::CheckMaxLv(PartType t) {
    IntProperty* lv = GetPartLvSav(t);
    return lv != nullptr && lv->value() > kMaxLvThreshold;
}

bool DataManager::CheckMaxLv(PartType, std::int32_t lv) {
    return lv > kMaxLvThreshold;
}

// Returns None when no type is listed, before a runtime is needed; otherwise draws one listed type
// by weight.
PartType DataManager::RandomPatType(const PurchaseConfig& tuned) {
    if (notMaxLvParts.empty()) return PartType::None;
    eng::Runtime* runtime = eng::Runtime::Current();
    if (!runtime) throw std::runtime_error("RandomPatType: there is no runtime to draw from");
    // Types the designer weighed at 0 are left out; when that leaves none on sale, every type on
    // sale is equally likely again rather than the purchase placing nothing.
    const PurchaseConfig equalOdds;
    const PurchaseConfig& odds = tuned.TotalWeight(notMaxLvParts) > 0.0f ? tuned : equalOdds;
    // The range and Pick must use the same odds and the same list. Listed weights of 1 and 3 give
    // a draw from 0 to 4, which would not fit another list's total.
    const float r = runtime->random().Range(0.0f, odds.TotalWeight(notMaxLvParts));
    eng::Log::Info(ExtentionFun::FormatEx("randorm {0}", r));
    return odds.Pick(notMaxLvParts, r);
}

// The limits come from the key's table entry; a key without one may hold any 32-bit value. The
// lambdas copy the key because they outlive this call, and they ask for the store at each use, so
// a property can be built before Init.
IntProperty DataManager::BuildSavIntProperty(std::string key, std::int32_t def) {
    const StoredKey* stored = FindStoredKey(key);
    const std::int32_t lo = stored ? stored->min : INT32_MIN;
    const std::int32_t hi = stored ? stored->max : INT32_MAX;
    return IntProperty([key](std::int32_t v) { SaveCtr::Instance()->Set(key, v); },
                       [key, def, lo, hi] { return SaveCtr::Instance()->GetRepaired(key, def, lo, hi); },
                       [key] { return SaveCtr::Instance()->Exit(key); }, def);
}

// Unlike the integer version, reading applies no limits; the default goes to the property itself.
FloatProperty DataManager::BuildSavFloatProperty(std::string key, float def) {
    return FloatProperty([key](float v) { SaveCtr::Instance()->Set(key, v); },
                         [key] { return SaveCtr::Instance()->GetFloat(key); },
                         [key] { return SaveCtr::Instance()->Exit(key); }, def);
}

// Stored as the integer 1 or 0. Only exactly 1 reads as true, so a stored 2 is false.
BindableProperty<bool> DataManager::BuildBoolProperty(std::string key, bool def) {
    return BindableProperty<bool>([key](bool v) { SaveCtr::Instance()->Set(key, v ? 1 : 0); },
                                  [key] { return SaveCtr::Instance()->Get(key, 0) == 1; },
                                  [key] { return SaveCtr::Instance()->Exit(key); }, [def] { return def; });
}

// The whole map sits under one key as text, and there is no default to pass.
DicIntIntProperty DataManager::BuildSavDicIntIntProperty(std::string key) {
    return DicIntIntProperty([key](std::string text) { SaveCtr::Instance()->Set(key, text); },
                             [key] { return SaveCtr::Instance()->GetString(key); },
                             [key] { return SaveCtr::Instance()->Exit(key); });
}

} // namespace game
