#include "engine/anim/Easing.h"

#include "engine/math/PortableMath.h"

#include <array>
#include <cmath>
#include <utility>

namespace eng {

namespace {

constexpr float kBack = 1.70158f;
// The in-out back ease scales the overshoot so that each half overshoots as much as the
// one-sided eases do.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kHalfPi = 1.57079632679489661923f;

constexpr std::array<std::pair<Ease, std::string_view>, 13> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::OutBack, "OutBack"},
    {Ease::InBack, "InBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
}};

} // namespace

float Evaluate(Ease ease, float t) {
    // The ends are returned exactly rather than computed, so a finished tween lands on its
    // target even where the formula would round (the sine eases at 1).
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;

    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InBack:
        return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::InOutBack: {
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
        }
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }
    case Ease::InSine:
        return 1.0f - Cos(t * kHalfPi);
    case Ease::OutSine:
        return Sin(t * kHalfPi);
    case Ease::InOutSine:
        return 0.5f * (1.0f - Cos(2.0f * kHalfPi * t));
    }
    // An out-of-range enumerator value (a cast from bad data) eases linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    for (const auto& [e, name] : kNames)
        if (e == ease) return name;
    return "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [e, n] : kNames)
        if (n == name) return e;
    return std::nullopt;
}

} // namespace eng
