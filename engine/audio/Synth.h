// Sounds as data: a recipe of layers (an oscillator or noise, a pitch sweep, an envelope and a
// filter sweep), rendered into a clip at start-up. No sound files: every sound is made here.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <vector>

namespace eng {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

/// One voice of a recipe. Times are seconds from the start of the clip; frequencies in Hz.
struct SynthLayer {
    Wave wave = Wave::Sine;
    float startHz = 440.0f; ///< pitch at the layer's start (ignored by noise)
    float endHz = 440.0f;   ///< pitch at its end; the sweep is exponential
    float gain = 1.0f;
    float delay = 0.0f;          ///< when the layer starts
    float attack = 0.0f;         ///< linear rise to `gain`
    float length = 0.0f;         ///< from its start to silence (0: to the end of the clip)
    float curve = 4.0f;          ///< how fast the decay after the attack falls (0: held flat)
    float lowpassStartHz = 0.0f; ///< one-pole low-pass at the start (0: none)
    float lowpassEndHz = 0.0f;   ///< and at the end (0: same as the start)
    float highpassHz = 0.0f;     ///< one-pole high-pass (0: none)
};

struct SynthRecipe {
    float seconds = 0.2f;
    float gain = 1.0f;
    bool loop = false; ///< the end is blended into the start so the clip repeats without a click
    std::vector<SynthLayer> layers;
};

/// Renders `recipe` at `kAudioRate`; the noise comes from `seed`, so the same recipe gives the
/// same clip on every platform. Throws std::invalid_argument for a length that is not from
/// 1 ms to 10 s.
AudioClip Synthesize(const SynthRecipe& recipe, std::uint32_t seed = 1);

} // namespace eng
