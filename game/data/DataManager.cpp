#include "game/data/DataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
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

DataManager::DataManager()
    : daoPianLv(BuildSavIntProperty("daopian", 0)), zhiJiaLv(BuildSavIntProperty("zhijia", 0)),
      lunTaiLv(BuildSavIntProperty("lunzi", 0)), tuiJinQiLv(BuildSavIntProperty("tuijinqi", 0)),
      yinQingLv(BuildSavIntProperty("yinqing", 0)), buyTimes(BuildSavIntProperty("buyTimes", 1)) {}

void DataManager::Init() {
    save = SaveCtr::Shared();
    InitGameData();
}

void DataManager::InitGameData() {
    ForEachEnums<PartType>([this](PartType t) {
        if (t == PartType::None || CheckMaxLv(t)) return;
        notMaxLvParts.push_back(t);
        GetPartLvSav(t)->OnValueChanged.Add([this, t](std::int32_t value) { OnPartLvChanged(t, value); });
    });
}

void DataManager::OnPartLvChanged(PartType t, std::int32_t) {
    // The level is read again rather than taken from the event: both say the same after a change.
    if (!CheckMaxLv(t)) return;
    const auto it = std::find(notMaxLvParts.begin(), notMaxLvParts.end(), t);
    if (it != notMaxLvParts.end()) notMaxLvParts.erase(it);
}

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

void DataManager::Set(PartType partType, std::int32_t lv) {
    if (partType == PartType::None) return;
    if (!IsDefined(partType)) ThrowNotAPartType(partType);
    GetPartLvSav(partType)->Set(lv, true);
}

bool DataManager::CanUpgrade(const ItemPanelData& itemPanelData) {
    // An empty slot has nothing to offer (and `None` has no level to compare with).
    if (itemPanelData.partType == PartType::None) return false;
    return GetPartLvSav(itemPanelData.partType)->value() < itemPanelData.lv;
}

bool DataManager::CheckMaxLv(PartType t) {
    IntProperty* lv = GetPartLvSav(t);
    return lv != nullptr && lv->value() > kMaxLvThreshold;
}

bool DataManager::CheckMaxLv(PartType, std::int32_t lv) {
    return lv > kMaxLvThreshold;
}

PartType DataManager::RandomPatType() {
    const auto n = static_cast<std::int32_t>(notMaxLvParts.size());
    if (n == 0) return PartType::None;
    eng::Runtime* runtime = eng::Runtime::Current();
    if (!runtime) throw std::runtime_error("RandomPatType: there is no runtime to draw from");
    const float r = runtime->random().Range(0.0f, static_cast<float>(n));
    eng::Log::Info(ExtentionFun::FormatEx("randorm {0}", r));
    // The closed range can give n itself, which picks the last entry.
    const auto index = std::clamp(static_cast<std::int32_t>(std::floor(r)), 0, n - 1);
    return notMaxLvParts[static_cast<size_t>(index)];
}

IntProperty DataManager::BuildSavIntProperty(std::string key, std::int32_t def) {
    return IntProperty([key](std::int32_t v) { SaveCtr::Instance()->Set(key, v); },
                       [key] { return SaveCtr::Instance()->Get(key, 0); },
                       [key] { return SaveCtr::Instance()->Exit(key); }, def);
}

FloatProperty DataManager::BuildSavFloatProperty(std::string key, float def) {
    return FloatProperty([key](float v) { SaveCtr::Instance()->Set(key, v); },
                         [key] { return SaveCtr::Instance()->GetFloat(key); },
                         [key] { return SaveCtr::Instance()->Exit(key); }, def);
}

BindableProperty<bool> DataManager::BuildBoolProperty(std::string key, bool def) {
    return BindableProperty<bool>([key](bool v) { SaveCtr::Instance()->Set(key, v ? 1 : 0); },
                                  [key] { return SaveCtr::Instance()->Get(key, 0) == 1; },
                                  [key] { return SaveCtr::Instance()->Exit(key); }, [def] { return def; });
}

DicIntIntProperty DataManager::BuildSavDicIntIntProperty(std::string key) {
    return DicIntIntProperty([key](std::string text) { SaveCtr::Instance()->Set(key, text); },
                             [key] { return SaveCtr::Instance()->GetString(key); },
                             [key] { return SaveCtr::Instance()->Exit(key); });
}

} // namespace game
