// A sound held in memory: mono samples at the mixer's rate, made once at start-up and kept for
// the whole run. The mixer reads clips; nothing writes them while they play.
#pragma once

#include <vector>

namespace eng {

/// The rate of every clip and of the mixer's output, in samples per second.
inline constexpr int kAudioRate = 44100;

struct AudioClip {
    std::vector<float> samples; ///< mono, from -1 to 1
    bool loop = false;          ///< plays round and round without a seam (see Synthesize)
};

} // namespace eng
