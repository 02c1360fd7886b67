/*
 * Walks the pattern once, adding its entries up into start times, and fires a pulse now or
 * schedules it.
 */
#include "game/feedback/MultiHapticVibrator.h"

#include "engine/tween/TweenSystem.h"
#include "game/feedback/MultiHaptic.h"

namespace game {

void MultiHapticVibrator::Vibrate(std::span<const int> patternMs) {
    int at = 0; // milliseconds from now
    for (size_t i = 0; i < patternMs.size(); ++i) {
        const int ms = patternMs[i];
        if (i % 2 == 0) {
            const int h = ms / 8;
            if (at == 0)
                MultiHaptic::HapTic(h);
            else
                _tweens.DelayedCall(
                    static_cast<float>(at) / 1000.0f, [h] { MultiHaptic::HapTic(h); }, true);
        }
        // Pauses count too: {24, 64, 24} gives h = 3 at 0 ms and again at 88 ms.
        at += ms;
    }
}

} // namespace game
