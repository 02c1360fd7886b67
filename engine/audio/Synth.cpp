/*
 * Renders a recipe into a clip by adding its layers one after another into one buffer. Synthesize
 * checks the recipe, sizes the buffer and calls AddLayer, which takes samples from WaveAt or the
 * noise generator and shapes them with filters and an envelope. Noise layers draw from one
 * generator, so their order matters, but the same recipe and seed repeat the same sequence. Gain
 * and clamp follow, and CloseLoop comes last for a loop.
 */
#include "engine/audio/Synth.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

namespace {

// A small, fast generator whose sequence is the same everywhere.
class Noise {
public:
    // A state of 0 would stay 0 under shifts and xors, so a zero seed is replaced.
    explicit Noise(std::uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t _state;
};

float WaveAt(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(p * 2.0 * kPi));
    case Wave::Triangle:
        return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Square:
        return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Saw:
        return static_cast<float>(2.0 * p - 1.0);
    case Wave::Noise:
        break;
    }
    return 0.0f;
}

// One-pole coefficient for a cut-off at `hz`.
float PoleFor(float hz) {
    // The share of the gap to the input that is closed per sample: at 1000 Hz about 0.13.
    return 1.0f - std::exp(-2.0f * static_cast<float>(kPi) * hz / static_cast<float>(kAudioRate));
}

void AddLayer(const SynthLayer& layer, float clipSeconds, Noise& noise, std::vector<float>& out) {
    const auto rate = static_cast<double>(kAudioRate);
    const float length = layer.length > 0.0f ? layer.length : clipSeconds - layer.delay;
    if (length <= 0.0f) return;
    const size_t first = static_cast<size_t>(std::max(0.0, layer.delay * rate));
    // The inner min keeps the subtraction from wrapping when the layer starts past the end. With
    // 44100 samples, a delay of 0.5 s and a length of 0.75 s, 22050 of 33075 are kept.
    const size_t count =
        std::min(out.size() - std::min(out.size(), first), static_cast<size_t>(length * rate));
    const float lpEnd = layer.lowpassEndHz > 0.0f ? layer.lowpassEndHz : layer.lowpassStartHz;
    double phase = 0.0;
    float low = 0.0f, high = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate); // seconds into the layer
        const float u = t / length;                                       // 0 to 1
        float s;
        if (layer.wave == Wave::Noise) {
            s = noise.Next();
        } else {
            s = WaveAt(layer.wave, phase);
            // The sweep is even in ratio: from 200 to 800 Hz it passes 400 halfway. Adding up the
            // phase keeps the wave continuous while the pitch moves.
            const double hz = layer.startHz * std::pow(static_cast<double>(layer.endHz / layer.startHz), u);
            phase += hz / rate;
        }
        if (layer.lowpassStartHz > 0.0f) {
            const float hz = layer.lowpassStartHz * std::pow(lpEnd / layer.lowpassStartHz, u);
            low += (s - low) * PoleFor(hz);
            s = low;
        }
        if (layer.highpassHz > 0.0f) {
            high += (s - high) * PoleFor(layer.highpassHz);
            s -= high;
        }
        float env = 1.0f;
        if (layer.attack > 0.0f && t < layer.attack) {
            env = t / layer.attack;
        } else if (layer.curve > 0.0f) {
            // Runs from 0 to 1 between attack and end; the max avoids a division by zero. With
            // curve 3, halfway gives about 0.18.
            const float after = (t - layer.attack) / std::max(1e-6f, length - layer.attack);
            // Exponential fall that reaches exactly zero at the end of the layer.
            env = (std::exp(-layer.curve * after) - std::exp(-layer.curve)) / (1.0f - std::exp(-layer.curve));
        }
        out[first + i] += s * env * layer.gain;
    }
}

constexpr size_t kLoopFade = kAudioRate / 20; // 50 ms

// Blends the `kLoopFade` samples rendered past the loop's end into its first ones and drops
// them: periodic content meets itself in phase, noise crossfades without a click.
void CloseLoop(std::vector<float>& s) {
    const size_t tail = s.size() - kLoopFade;
    for (size_t i = 0; i < kLoopFade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(kLoopFade);
        // At i = 0 the weight is 0, so the first sample is the one rendered right after the last
        // kept one, and the wrap goes on as rendered.
        s[i] = s[i] * w + s[tail + i] * (1.0f - w);
    }
    s.resize(tail);
}

} // namespace

AudioClip Synthesize(const SynthRecipe& recipe, std::uint32_t seed) {
    if (!(recipe.seconds >= 0.001f && recipe.seconds <= 10.0f))
        throw std::invalid_argument("seconds: a synthesised sound lasts from 1 ms to 10 s");
    for (const SynthLayer& l : recipe.layers)
        if (l.wave != Wave::Noise && !(l.startHz > 0.0f && l.endHz > 0.0f))
            throw std::invalid_argument("startHz: an oscillator's pitch must be above 0 Hz");
    AudioClip clip;
    clip.loop = recipe.loop;
    const size_t extra = recipe.loop ? kLoopFade : 0;
    clip.samples.assign(static_cast<size_t>(recipe.seconds * static_cast<float>(kAudioRate)) + extra, 0.0f);
    // Includes the extra tail, so a layer without a length of its own fills it and CloseLoop has
    // sound to blend. One second of loop is 46305 samples here and 44100 at the end.
    const float rendered = static_cast<float>(clip.samples.size()) / static_cast<float>(kAudioRate);
    Noise noise(seed);
    for (const SynthLayer& layer : recipe.layers)
        AddLayer(layer, rendered, noise, clip.samples);
    for (float& s : clip.samples)
        s = std::clamp(s * recipe.gain, -1.0f, 1.0f);
    if (recipe.loop) CloseLoop(clip.samples);
    return clip;
}

} // namespace eng
