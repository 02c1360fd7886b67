/*
 * Builds the game's sounds from synthesised layers instead of loading recordings. Note, Sweep and
 * NoiseBurst each fill in one layer, and the recipe functions stack such layers with their own
 * delays, lengths and filters. GameSoundRecipe finds a recipe by name, and GameSounds::Make
 * synthesises them all into the mixer and returns the ids that Feedback plays. In the one-shot
 * recipes the leading number reaches at least to the end of the latest layer, so it has to grow
 * when a layer is moved or lengthened.
 */
#include "game/feedback/GameSounds.h"

#include <stdexcept>
#include <string>

namespace game {

namespace {

using eng::SynthLayer;
using eng::SynthRecipe;
using eng::Wave;

// A note: `hz` for `length` seconds from `delay`, with a quick attack and a ringing decay.
SynthLayer Note(Wave wave, float hz, float gain, float delay, float length, float curve = 5.0f) {
    SynthLayer l;
    l.wave = wave;
    l.startHz = l.endHz = hz;
    l.gain = gain;
    l.delay = delay;
    l.attack = 0.004f;
    l.length = length;
    l.curve = curve;
    return l;
}

SynthLayer Sweep(Wave wave, float fromHz, float toHz, float gain, float delay, float length,
                 float curve = 4.0f) {
    // Starts as a steady note, so it shares the note's 4 ms attack; only the end pitch is then
    // replaced.
    SynthLayer l = Note(wave, fromHz, gain, delay, length, curve);
    l.endHz = toHz;
    return l;
}

SynthLayer NoiseBurst(float gain, float delay, float length, float lowHz, float lowEndHz, float highHz = 0.0f,
                      float curve = 6.0f) {
    SynthLayer l;
    l.wave = Wave::Noise;
    l.gain = gain;
    l.delay = delay;
    l.attack = 0.003f;
    l.length = length;
    l.curve = curve;
    l.lowpassStartHz = lowHz;
    l.lowpassEndHz = lowEndHz;
    l.highpassHz = highHz;
    return l;
}

// Loops hold their level (curve 0) and use whole cycles per second, so they repeat cleanly.
SynthRecipe Hum() {
    SynthRecipe r{1.0f, 1.0f, true, {}};
    SynthLayer low = Note(Wave::Saw, 55.0f, 0.35f, 0.0f, 0.0f, 0.0f);
    // Note's short attack would fade the layer in again on every pass of the loop, so each loop
    // layer clears it. The pitches matter too: 55 Hz fills the one-second loop with 55 whole
    // cycles, whereas 55.5 Hz would break off half way through one at the seam.
    low.attack = 0.0f;
    low.lowpassStartHz = 420.0f;
    SynthLayer body = Note(Wave::Square, 110.0f, 0.12f, 0.0f, 0.0f, 0.0f);
    body.attack = 0.0f;
    body.lowpassStartHz = 700.0f;
    SynthLayer sub = Note(Wave::Sine, 55.0f, 0.35f, 0.0f, 0.0f, 0.0f);
    sub.attack = 0.0f;
    SynthLayer rattle = NoiseBurst(0.06f, 0.0f, 0.0f, 300.0f, 300.0f, 0.0f, 0.0f);
    rattle.attack = 0.0f;
    r.layers = {low, body, sub, rattle};
    return r;
}

SynthRecipe Rustle() {
    SynthLayer hiss = NoiseBurst(0.8f, 0.0f, 0.0f, 2600.0f, 2600.0f, 700.0f, 0.0f);
    hiss.attack = 0.0f;
    return SynthRecipe{2.0f, 1.0f, true, {hiss}};
}

// At normal pitch its 0.12 s stays just under the 0.125 s that Feedback leaves between coins, so
// one ends before the next begins. Both notes stop together, the second at 0.035 + 0.085 = 0.12.
SynthRecipe Coin() {
    return SynthRecipe{0.12f,
                       1.0f,
                       false,
                       {Note(Wave::Sine, 1568.0f, 0.5f, 0.0f, 0.12f, 7.0f),
                        Note(Wave::Triangle, 2349.0f, 0.2f, 0.035f, 0.085f, 7.0f)}};
}

// Two notes a fifth apart, the second doubled softly an octave higher. The last one ends at 0.07 +
// 0.22 = 0.29 s, inside the 0.3 s.
SynthRecipe Buy() {
    return SynthRecipe{0.3f,
                       1.0f,
                       false,
                       {Note(Wave::Triangle, 659.0f, 0.5f, 0.0f, 0.12f),
                        Note(Wave::Triangle, 988.0f, 0.5f, 0.07f, 0.22f),
                        Note(Wave::Sine, 1976.0f, 0.12f, 0.07f, 0.18f)}};
}

// Both sweeps climb one octave. This is the pitch for level 2; Feedback raises it by four
// semitones per level, so at level 3 the first sweep runs from about 494 to 988 Hz.
SynthRecipe Merge() {
    return SynthRecipe{0.45f,
                       1.0f,
                       false,
                       {Sweep(Wave::Triangle, 392.0f, 784.0f, 0.45f, 0.0f, 0.3f, 3.0f),
                        Sweep(Wave::Sine, 784.0f, 1568.0f, 0.25f, 0.02f, 0.3f, 3.0f),
                        Note(Wave::Sine, 1175.0f, 0.3f, 0.2f, 0.25f),
                        NoiseBurst(0.12f, 0.0f, 0.08f, 5000.0f, 2000.0f, 1500.0f)}};
}

SynthRecipe Upgrade() {
    SynthRecipe r{0.8f, 1.0f, false, {}};
    const float notes[] = {523.0f, 659.0f, 784.0f, 1047.0f};
    for (int i = 0; i < 4; ++i) {
        // Each step starts 0.075 s after the one before and rings on beneath it. The fourth starts
        // at 0.225 s and ends at 0.675 s, within the recipe's 0.8 s.
        r.layers.push_back(
            Note(Wave::Triangle, notes[i], 0.38f, 0.075f * static_cast<float>(i), 0.45f, 4.0f));
        r.layers.push_back(
            Note(Wave::Sine, notes[i] * 2.0f, 0.1f, 0.075f * static_cast<float>(i), 0.3f, 5.0f));
    }
    r.layers.push_back(NoiseBurst(0.08f, 0.25f, 0.5f, 8000.0f, 4000.0f, 3000.0f, 3.0f));
    return r;
}

// Two falling thuds, the second slightly lower and softer. It enters at 0.09 s, before the first
// has ended at 0.12 s.
SynthRecipe Knock() {
    return SynthRecipe{0.2f,
                       1.0f,
                       false,
                       {Sweep(Wave::Sine, 150.0f, 80.0f, 0.7f, 0.0f, 0.12f, 6.0f),
                        NoiseBurst(0.35f, 0.0f, 0.04f, 900.0f, 400.0f, 0.0f, 8.0f),
                        Sweep(Wave::Sine, 140.0f, 75.0f, 0.5f, 0.09f, 0.11f, 6.0f)}};
}

SynthRecipe Trash() {
    return SynthRecipe{0.4f,
                       1.0f,
                       false,
                       {NoiseBurst(0.5f, 0.0f, 0.3f, 2500.0f, 500.0f, 200.0f, 4.0f),
                        Sweep(Wave::Sine, 220.0f, 90.0f, 0.5f, 0.18f, 0.2f, 6.0f)}};
}

SynthRecipe Boost() {
    SynthLayer whoosh = NoiseBurst(0.45f, 0.0f, 0.8f, 400.0f, 5000.0f, 150.0f, 3.0f);
    // Replaces the 3 ms attack of NoiseBurst, so the noise swells in rather than striking.
    whoosh.attack = 0.15f;
    SynthLayer rise = Sweep(Wave::Saw, 110.0f, 330.0f, 0.22f, 0.0f, 0.7f, 3.0f);
    // The filter opens from 600 to 2000 Hz while the pitch triples, so the tone brightens as it
    // rises.
    rise.lowpassStartHz = 600.0f;
    rise.lowpassEndHz = 2000.0f;
    return SynthRecipe{0.9f, 1.0f, false, {whoosh, rise}};
}

} // namespace

eng::SynthRecipe GameSoundRecipe(const char* name) {
    // A null name becomes the empty text, since building a std::string from null is undefined; it
    // then matches nothing and ends in the exception below.
    const std::string n = name ? name : "";
    if (n == "hum") return Hum();
    if (n == "rustle") return Rustle();
    if (n == "coin") return Coin();
    if (n == "buy") return Buy();
    if (n == "merge") return Merge();
    if (n == "upgrade") return Upgrade();
    if (n == "knock") return Knock();
    if (n == "trash") return Trash();
    if (n == "boost") return Boost();
    throw std::invalid_argument("name: no game sound called '" + n + "'");
}

GameSounds GameSounds::Make(eng::Mixer& mixer) {
    // The names must match those in GameSoundRecipe; a misspelt one throws here, and so out of
    // Feedback's constructor. Each sound has its own fixed seed, the same on every run.
    auto add = [&](const char* name, std::uint32_t seed) {
        return mixer.AddClip(eng::Synthesize(GameSoundRecipe(name), seed));
    };
    GameSounds s;
    // Loops are registered a second time, from their clip id, because Feedback steers them each
    // frame through SetLoop; the other sounds keep the plain clip id for Play.
    s.hum = mixer.AddLoop(add("hum", 1));
    s.rustle = mixer.AddLoop(add("rustle", 2));
    s.coin = add("coin", 3);
    s.buy = add("buy", 4);
    s.merge = add("merge", 5);
    s.upgrade = add("upgrade", 6);
    s.knock = add("knock", 7);
    s.trash = add("trash", 8);
    s.boost = add("boost", 9);
    return s;
}

} // namespace game
