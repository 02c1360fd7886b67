/*
 * Reads the bound integer, computes in 64 bits and writes the clamped result back before any
 * notification.
 */
#include "game/foundation/IntProperty.h"

#include "game/foundation/SaturatedInt.h"

namespace game {

IntProperty::IntProperty(SetCallback setAction, GetCallback getFunc, ExistsCallback isExit,
                         std::int32_t defValue)
    : BindableProperty(std::move(setAction), std::move(getFunc), std::move(isExit),
                       [defValue] { return defValue; }) {}

std::int32_t IntProperty::Add(std::int32_t a, bool board) {
    value(Saturate(static_cast<std::int64_t>(value()) + a));
    if (board) Board();
    return value();
}

bool IntProperty::Sub(std::int32_t s, std::int32_t& realValue, bool board) {
    const std::int32_t cur = value();
    // 64-bit difference: neither a large `s` nor a negative one can overflow here.
    const std::int64_t left = static_cast<std::int64_t>(cur) - s;
    if (left < 0) {
        realValue = cur;
        return false;
    }
    realValue = s;
    // A negative `s` can pass the upper limit: 2147483647 minus -1 is stored as 2147483647.
    value(Saturate(left));
    if (board) Board();
    // Taking 5 from 5 stores 0 and answers false, just as a refusal does.
    return left > 0;
}

} // namespace game
