// The mower's part kinds. Pinyin names: DaoPian blade, ZhiJia bracket, LunTai tyre, TuiJinQi
// thruster, YinQing engine.
#pragma once

#include "game/data/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

/// The kind of a mower part; `None` marks an empty slot.
enum class PartType : std::int32_t {
    None = 0,
    DaoPian = 1,
    ZhiJia = 2,
    LunTai = 3,
    TuiJinQi = 4,
    YinQing = 5
};

template <> struct EnumTraits<PartType> {
    static constexpr std::array<PartType, 6> members{PartType::None,   PartType::DaoPian,  PartType::ZhiJia,
                                                     PartType::LunTai, PartType::TuiJinQi, PartType::YinQing};
    static constexpr std::array<std::string_view, 6> names{"None",   "DaoPian",  "ZhiJia",
                                                           "LunTai", "TuiJinQi", "YinQing"};
};

/// Member names by value, so scene and configuration files can name members.
inline const std::vector<std::string_view>& EnumNames(PartType) {
    static const std::vector<std::string_view> names{EnumTraits<PartType>::names.begin(),
                                                     EnumTraits<PartType>::names.end()};
    return names;
}

} // namespace game
