// The one mixer of every build: a fixed pool of voices that play clips at a gain and a pitch,
// a few long-running loops whose gain and pitch glide to what the game last asked, and a master
// stage with a soft limiter so the sum never reaches full scale. The platform's device (or the
// simulator's file) pulls mono 16-bit samples from it. Nothing allocates while it plays.
#pragma once

#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <vector>

namespace eng {

/// A clip registered with a mixer; index into its table.
using SoundId = std::int32_t;
inline constexpr SoundId kNoSound = -1;
/// A loop voice reserved with `AddLoop`.
using LoopId = std::int32_t;

class Mixer {
public:
    static constexpr int kVoices = 24; ///< one-shot voices; the oldest gives way when all play
    static constexpr int kLoops = 8;   ///< loop voices

    Mixer();

    /// Keeps `clip` for the run and returns its id. Call at start-up, not while playing.
    SoundId AddClip(AudioClip clip);
    /// Starts `id` once at `gain` (0 to 1) and `pitch` (playback speed, 1: as made). An unknown
    /// id, a silent gain or a bad pitch plays nothing.
    void Play(SoundId id, float gain, float pitch = 1.0f);
    /// Reserves a voice that plays `id` round and round, silent until `SetLoop` gives it a gain;
    /// kNoSound when the loops are used up or the id is unknown.
    LoopId AddLoop(SoundId id);
    /// The gain and pitch a loop glides to over the next few milliseconds.
    void SetLoop(LoopId loop, float gain, float pitch);

    /// Off: every sample is exactly 0 (the voices go on, so sound comes back in step).
    void SetMuted(bool muted) { _muted = muted; }
    bool muted() const { return _muted; }
    void SetMasterGain(float gain) { _master = gain; }

    /// Writes the next `count` mono samples.
    void Mix(std::int16_t* out, int count);
    /// The same samples as floats (from -1 to 1) before the conversion to 16 bits.
    void MixFloat(float* out, int count);

    /// One-shot voices playing now.
    int activeVoices() const;
    int clipCount() const { return static_cast<int>(_clips.size()); }

private:
    struct Voice {
        SoundId clip = kNoSound;
        double position = 0.0; ///< in samples of the clip
        float step = 1.0f;     ///< samples of the clip per output sample
        float gain = 0.0f;
        float targetGain = 0.0f;
        float targetStep = 1.0f;
        std::uint32_t started = 0; ///< order of starting, for choosing a voice to give way
    };
    static constexpr int kBlock = 256;

    void MixVoice(Voice& v, float* out, int count, bool glide);

    std::vector<AudioClip> _clips;
    std::array<Voice, kVoices> _voices{};
    std::array<Voice, kLoops> _loops{};
    int _loopCount = 0;
    std::uint32_t _starts = 0;
    bool _muted = false;
    float _master = 1.0f;
    std::array<float, kBlock> _block{};
};

/// The limiter of the master stage: unchanged up to 0.5, then bending softly towards 0.98 so a
/// crowded moment gets louder without ever clipping.
float SoftLimit(float x);

} // namespace eng
