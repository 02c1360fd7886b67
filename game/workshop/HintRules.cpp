/*
 * Stateless rules that name a hint and pick one from the facts passed in, where the first matching
 * test wins.
 */
#include "game/workshop/HintRules.h"

namespace game {

std::optional<std::string_view> HintName(Hint hint) {
    switch (hint) {
    case Hint::Tap:
        return "tap";
    case Hint::Buy:
        return "buy";
    case Hint::Upgrade:
        return "upgrade";
    case Hint::Merge:
        return "merge";
    case Hint::None:
        break;
    }
    return std::nullopt;
}

Hint ChooseHint(const HintFacts& f) {
    if (!f.upgraded && f.canUpgrade) return Hint::Upgrade;
    if (!f.merged && f.canMerge) return Hint::Merge;
    if (!f.bought && f.canBuy) return Hint::Buy;
    if (!f.tapped) return Hint::Tap;
    // Also reached while moves remain unmade: with tapped true, merged false and canMerge false,
    // no merge hint shows until a pair exists.
    return Hint::None;
}

} // namespace game
