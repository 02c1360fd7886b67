/*
 * Swaps two icons as the pointer comes and goes, shows a refund amount, and works out that amount
 * from a price and a level. The calculation is static and touches no state, so showing a refund
 * and computing it are separate steps for the caller.
 */
#include "game/workshop/Trashcan.h"

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/foundation/ExtentionFun.h"

#include <cmath>
#include <limits>

namespace game {

void Trashcan::SetState(bool b) {
    if (icon1) icon1->SetActive(!b);
    if (icon2) icon2->SetActive(b);
}

void Trashcan::PlayCount(std::int32_t count) {
    if (!_countText) return;
    // Switching the container off and on restarts whatever it plays when it appears.
    if (eng::Transform* container = _countText->transform().parent()) {
        container->object().SetActive(false);
        container->object().SetActive(true);
    }
    _countText->SetText(ExtentionFun::FormatEx("${0}", count));
}

std::int32_t Trashcan::Refund(std::int32_t intCost, std::int32_t lv) {
    // A price of 100 brings 25 at level 1 and 100 at level 3. A price of 10 at level 1 gives 2.5,
    // which rounds to 2.
    const float product = static_cast<float>(intCost) * 0.25f * std::ldexp(1.0f, lv - 1);
    const double rounded = eng::RoundHalfEven(static_cast<double>(product));
    // A price of 0 times a power of two that overflowed to infinity is not a number, and counts as
    // no refund.
    if (std::isnan(rounded)) return 0;
    // Both limits are tested before the cast, because converting a value outside the 32-bit range
    // is undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

void Trashcan::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "_countText", _countText);
    eng::Field(v, "icon1", icon1);
    eng::Field(v, "icon2", icon2);
}

} // namespace game
