// Android's vibrator for the game's haptics: each pulse of a pattern through MultiHaptic's
// HapTic (whole multiples of 8 ms), the pauses between them as delayed calls on real time.
#pragma once

#include "engine/haptics/Vibrator.h"

namespace eng {
class TweenSystem;
}

namespace game {

class MultiHapticVibrator final : public eng::Vibrator {
public:
    /// MultiHaptic must be bound; `tweens` (not owned) times the later pulses of a pattern.
    explicit MultiHapticVibrator(eng::TweenSystem& tweens) : _tweens(tweens) {}

    bool available() const override { return true; }
    void Vibrate(std::span<const int> patternMs) override;

private:
    eng::TweenSystem& _tweens;
};

} // namespace game
