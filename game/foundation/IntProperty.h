// A bindable 32-bit integer with arithmetic; money, levels and counts are kept in these.
// Additions saturate at the 32-bit limits rather than wrapping, so a balance never flips sign.
#pragma once

#include "game/foundation/BindableProperty.h"

#include <cstdint>

namespace game {

class IntProperty : public BindableProperty<std::int32_t> {
public:
    /// `defValue` is the value written when the storage holds nothing.
    IntProperty(SetCallback setAction, GetCallback getFunc, ExistsCallback isExit, std::int32_t defValue);

    /// Adds `a` (saturating at INT32_MAX / INT32_MIN), then notifies once if `board`.
    /// Returns the new value.
    virtual std::int32_t Add(std::int32_t a = 1, bool board = true);

    /// Takes `s` away if that leaves no negative value. `realValue` receives what was taken (`s`),
    /// or, when refused, what was available. Answers whether more than 0 is left.
    bool Sub(std::int32_t s, std::int32_t& realValue, bool board = true);
};

} // namespace game
