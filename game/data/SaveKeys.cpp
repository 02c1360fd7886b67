/*
 * Maps part types to their settings keys and gathers the progress keys from the part types, the
 * purchase count, the currency names and the workshop grid.
 */
#include "game/data/SaveKeys.h"

#include "game/data/TokenType.h"

namespace game::SaveKeys {

std::string_view LevelKey(PartType t) {
    switch (t) {
    case PartType::DaoPian:
        return kDaoPian;
    case PartType::ZhiJia:
        return kZhiJia;
    case PartType::LunTai:
        return kLunTai;
    case PartType::TuiJinQi:
        return kTuiJinQi;
    case PartType::YinQing:
        return kYinQing;
    case PartType::None:
        break;
    }
    return {};
}

std::string AsideKey(std::string_view key) {
    return std::string(key) + ":unreadable";
}

std::vector<std::string> ProgressKeys() {
    std::vector<std::string> keys;
    // LevelKey gives an empty key for None, which must not enter the list. The currency None below
    // does stay in, under the key "None".
    for (PartType t : EnumTraits<PartType>::members)
        if (t != PartType::None) keys.emplace_back(LevelKey(t));
    keys.emplace_back(kBuyTimes);
    for (std::string_view name : EnumTraits<TokenType>::names)
        keys.emplace_back(name);
    keys.emplace_back(kWorkshopGrid);
    return keys;
}

} // namespace game::SaveKeys
