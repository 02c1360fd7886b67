// Every settings key the game keeps the player's progress under, in one place: the progress store
// reads and writes them, and whatever clears progress (a reset) walks `ProgressKeys`.
#pragma once

#include "game/data/PartType.h"

#include <string>
#include <string_view>
#include <vector>

namespace game::SaveKeys {

inline constexpr std::string_view kDaoPian = "daopian";
inline constexpr std::string_view kZhiJia = "zhijia";
inline constexpr std::string_view kLunTai = "lunzi"; // the word for wheel, as it always was
inline constexpr std::string_view kTuiJinQi = "tuijinqi";
inline constexpr std::string_view kYinQing = "yinqing";
inline constexpr std::string_view kBuyTimes = "buyTimes";
/// The workshop's slots and the parts flying to the mower (a text, see WorkshopGridSav).
inline constexpr std::string_view kWorkshopGrid = "workshopGrid";

/// The level key of a part type; empty for `None` and undeclared values.
std::string_view LevelKey(PartType t);

/// Where an unreadable value of `key` is kept, as text, when a repair replaces it.
std::string AsideKey(std::string_view key);

/// Every key of the player's progress: the five levels, the purchase count, every currency's
/// balance and the workshop grid (not the device settings such as "Haptic").
std::vector<std::string> ProgressKeys();

} // namespace game::SaveKeys
