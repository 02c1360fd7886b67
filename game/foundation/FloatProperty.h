// A bindable 32-bit float with arithmetic, for saved fractional values.
#pragma once

#include "game/foundation/BindableProperty.h"

namespace game {

class FloatProperty : public BindableProperty<float> {
public:
    /// `defValue` is the value written when the storage holds nothing.
    FloatProperty(SetCallback setAction, GetCallback getFunc, ExistsCallback isExit, float defValue);

    /// Adds `a`, then notifies once if `board`.
    virtual void Add(float a = 1.0f, bool board = true);

    /// Takes `s` away unless that would leave a negative value; answers whether it did.
    bool Sub(float s, bool board = true);
};

} // namespace game
