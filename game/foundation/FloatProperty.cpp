/*
 * Changes a bound float by reading, computing and writing back, with notification as an optional
 * last step.
 */
#include "game/foundation/FloatProperty.h"

namespace game {

FloatProperty::FloatProperty(SetCallback setAction, GetCallback getFunc, ExistsCallback isExit,
                             float defValue)
    : BindableProperty(std::move(setAction), std::move(getFunc), std::move(isExit),
                       [defValue] { return defValue; }) {}

void FloatProperty::Add(float a, bool board) {
    value(value() + a);
    if (board) Board();
}

bool FloatProperty::Sub(float s, bool board) {
    const float left = value() - s;
    // Reaching zero is allowed: 2.5 minus 2.5 stores 0 and answers true, while 2.5 minus 3 returns
    // before the write.
    if (left < 0.0f) return false;
    value(left);
    if (board) Board();
    return true;
}

} // namespace game
