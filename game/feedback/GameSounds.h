// The game's sounds, synthesised into the mixer when a session starts: the mower's engine hum
// and the rustle of uncut grass as loops, and the one-shot sounds of coins, buying, merging,
// upgrading, refusals, the trashcan and the boost.
#pragma once

#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"

namespace game {

struct GameSounds {
    eng::LoopId hum = eng::kNoSound;
    eng::LoopId rustle = eng::kNoSound;
    eng::SoundId coin = eng::kNoSound;
    eng::SoundId buy = eng::kNoSound;
    eng::SoundId merge = eng::kNoSound;
    eng::SoundId upgrade = eng::kNoSound;
    eng::SoundId knock = eng::kNoSound;
    eng::SoundId trash = eng::kNoSound;
    eng::SoundId boost = eng::kNoSound;

    /// Synthesises every sound into `mixer` and reserves the two loops.
    static GameSounds Make(eng::Mixer& mixer);
};

/// The recipes, by name ("hum", "rustle", "coin", "buy", "merge", "upgrade", "knock", "trash",
/// "boost"), for tools and tests that want to hear one alone. Throws std::invalid_argument for
/// another name.
eng::SynthRecipe GameSoundRecipe(const char* name);

} // namespace game
