// The standard easing functions that tweens use: each maps progress in [0, 1] to eased
// progress that starts at exactly 0 and ends at exactly 1 (the back eases overshoot between).
#pragma once

#include <optional>
#include <string_view>

namespace eng {

/// An easing function. The names read "In" (slow start), "Out" (slow end) and "InOut" (both).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    /// Goes past the target and settles back (overshoot 1.70158, about 10 %).
    OutBack,
    /// Pulls back below the start before leaving.
    InBack,
    InOutBack,
    InSine,
    OutSine,
    InOutSine,
};

/// Eased progress of `ease` at progress `t`, clamped to [0, 1] (a NaN `t` counts as 0).
/// Every ease gives exactly 0 at t = 0 and exactly 1 at t = 1.
float Evaluate(Ease ease, float t);

/// The enumerator's name ("OutBack"), as scene and configuration files write it.
std::string_view EaseName(Ease ease);

/// The ease of a name written as EaseName gives it, or nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

} // namespace eng
