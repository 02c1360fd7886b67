// Which first-time hint a new player sees: each of the four moves (tap the lawn, buy, drop a part
// on the mower, merge two equal parts) is shown until the player has made it once, and the move
// that takes the game on comes first.
#pragma once

#include <optional>
#include <string_view>

namespace game {

enum class Hint { None, Tap, Buy, Upgrade, Merge };

/// "tap", "buy", "upgrade", "merge"; nothing for `None`.
std::optional<std::string_view> HintName(Hint hint);

/// What the hints are chosen from: which moves were made once, and which can be made now.
struct HintFacts {
    bool tapped = false, bought = false, upgraded = false, merged = false;
    bool canBuy = false;     ///< the price is covered and a slot is free
    bool canUpgrade = false; ///< a part in the grid is above the mower's part of its type
    bool canMerge = false;   ///< two equal parts below the highest level are in the grid
};

/// The hint to show now: an upgrade, then a merge, then a purchase that can be made for the first
/// time, else the tap until the lawn was tapped once; `None` when every move was made.
Hint ChooseHint(const HintFacts& facts);

} // namespace game
