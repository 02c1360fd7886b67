/*
 * Sums playing clips into a block of floats, limits the sum and converts it to 16 bits. Mix calls
 * MixFloat, which clears _block, lets MixVoice add the busy voices and audible loops to it, and
 * applies master gain and SoftLimit. Play, AddLoop and SetLoop only write voice state, which the
 * next block picks up. Because _block is shared, two calls of MixFloat on one mixer must not
 * overlap.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kKnee = 0.5f;
constexpr float kCeiling = 0.98f;
// A loop's gain and pitch move this share of the way to their targets per sample (about 10 ms).
constexpr float kGlide = 0.0025f;

} // namespace

float SoftLimit(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    const float room = kCeiling - kKnee;
    // The slope of tanh at 0 is 1, so the curve leaves the straight part without a corner. For x =
    // 0.8 this is 0.5 + 0.48 * tanh(0.625), about 0.77.
    const float bent = kKnee + room * std::tanh((a - kKnee) / room);
    return x < 0.0f ? -bent : bent;
}

Mixer::Mixer() {
    _clips.reserve(32);
}

SoundId Mixer::AddClip(AudioClip clip) {
    _clips.push_back(std::move(clip));
    return static_cast<SoundId>(_clips.size() - 1);
}

void Mixer::Play(SoundId id, float gain, float pitch) {
    if (id < 0 || id >= clipCount() || _clips[static_cast<size_t>(id)].samples.empty()) return;
    // Written as !(x > 0) so that NaN is refused as well.
    if (!(gain > 0.0f) || !(pitch > 0.0f) || !std::isfinite(gain) || !std::isfinite(pitch)) return;
    Voice* chosen = nullptr;
    for (Voice& v : _voices)
        if (v.clip == kNoSound) {
            chosen = &v;
            break;
        }
    if (!chosen) // every voice plays: the one started longest ago gives way
        chosen = &*std::min_element(_voices.begin(), _voices.end(), [this](const Voice& a, const Voice& b) {
            // Compares ages, not start numbers, so it still holds after the counter wraps: with
            // _starts at 2, a voice started at 4294967295 has age 3 and is older than one started
            // at 1.
            return _starts - a.started > _starts - b.started;
        });
    *chosen = Voice{id, 0.0, pitch, std::min(gain, 1.0f), std::min(gain, 1.0f), pitch, ++_starts};
}

LoopId Mixer::AddLoop(SoundId id) {
    if (id < 0 || id >= clipCount() || _clips[static_cast<size_t>(id)].samples.empty()) return kNoSound;
    if (_loopCount >= kLoops) return kNoSound;
    _loops[static_cast<size_t>(_loopCount)] = Voice{id, 0.0, 1.0f, 0.0f, 0.0f, 1.0f, 0};
    return _loopCount++;
}

void Mixer::SetLoop(LoopId loop, float gain, float pitch) {
    if (loop < 0 || loop >= _loopCount) return;
    Voice& v = _loops[static_cast<size_t>(loop)];
    // Only the targets change; MixVoice moves towards them. NaN or infinity leaves the earlier
    // target in place.
    if (std::isfinite(gain)) v.targetGain = std::clamp(gain, 0.0f, 1.0f);
    if (std::isfinite(pitch)) v.targetStep = std::clamp(pitch, 0.05f, 8.0f);
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.clip != kNoSound; }));
}

void Mixer::MixVoice(Voice& v, float* out, int count, bool glide) {
    const std::vector<float>& s = _clips[static_cast<size_t>(v.clip)].samples;
    const double size = static_cast<double>(s.size());
    for (int i = 0; i < count; ++i) {
        if (glide) {
            // After 441 samples, 10 ms, about a third of the distance is left.
            v.gain += (v.targetGain - v.gain) * kGlide;
            v.step += (v.targetStep - v.step) * kGlide;
        } else if (v.position >= size) {
            v.clip = kNoSound;
            return;
        }
        const auto at = static_cast<size_t>(v.position);
        const auto frac = static_cast<float>(v.position - static_cast<double>(at));
        // At the last sample a loop blends towards its first one, while a one-shot has no
        // successor and holds its value.
        const size_t next = at + 1 < s.size() ? at + 1 : (glide ? 0 : at);
        out[i] += (s[at] + (s[next] - s[at]) * frac) * v.gain;
        v.position += v.step;
        if (glide && v.position >= size) v.position -= size;
    }
}

void Mixer::MixFloat(float* out, int count) {
    while (count > 0) {
        const int n = std::min(count, kBlock);
        std::fill_n(_block.begin(), n, 0.0f);
        for (Voice& v : _voices)
            if (v.clip != kNoSound) MixVoice(v, _block.data(), n, false);
        for (int i = 0; i < _loopCount; ++i) {
            Voice& v = _loops[static_cast<size_t>(i)];
            // A loop that is silent and stays so costs nothing but keeps its place.
            if (v.gain < 1e-5f && v.targetGain == 0.0f) {
                // The glide only approaches 0, so the rest is cut off here. The pitch can jump, as
                // nothing is heard.
                v.gain = 0.0f;
                v.step = v.targetStep;
                continue;
            }
            MixVoice(v, _block.data(), n, true);
        }
        for (int i = 0; i < n; ++i)
            out[i] = _muted ? 0.0f : SoftLimit(_block[static_cast<size_t>(i)] * _master);
        out += n;
        count -= n;
    }
}

void Mixer::Mix(std::int16_t* out, int count) {
    // A block of its own, because MixFloat is using _block.
    float block[kBlock];
    while (count > 0) {
        const int n = std::min(count, kBlock);
        MixFloat(block, n);
        for (int i = 0; i < n; ++i)
            out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(block[i], -1.0f, 1.0f) * 32767.0f));
        out += n;
        count -= n;
    }
}

} // namespace eng
