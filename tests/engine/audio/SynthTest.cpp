// Synthesised sounds: the recipe's length and pitch, the same clip for the same seed, loops
// that meet themselves without a click, and a clear error for a bad recipe.
#include "engine/audio/Synth.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace eng {
namespace {

// Counts steps from below zero to zero or above, one for each cycle of a sine. A rise that begins
// on the first sample is not counted, having no negative sample before it, which is one reason the
// callers allow a tolerance.
int ZeroCrossingsUp(const std::vector<float>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i)
        n += s[i - 1] < 0.0f && s[i] >= 0.0f;
    return n;
}

// The same pitch at start and end means no sweep. Tests that need a sweep, an attack or a fall
// change those fields on the returned layer.
SynthLayer Flat(Wave wave, float hz) {
    SynthLayer l;
    l.wave = wave;
    l.startHz = l.endHz = hz;
    l.curve = 0.0f;
    return l;
}

// Half a second gives half of kAudioRate samples, and 440 Hz over that time makes 220 cycles.
TEST(Synth, ATheLengthAndPitchOfTheRecipe) {
    const AudioClip c = Synthesize(SynthRecipe{0.5f, 1.0f, false, {Flat(Wave::Sine, 440.0f)}});
    ASSERT_EQ(c.samples.size(), static_cast<size_t>(kAudioRate / 2));
    EXPECT_NEAR(ZeroCrossingsUp(c.samples), 220, 1);
}

// A tenth of a second holds 20 cycles at a steady 200 Hz and 80 at 800 Hz. The pitch also moves
// inside each window, so the first holds slightly more than 20 and the last slightly fewer than
// 80.
TEST(Synth, ASweepEndsAtItsEndPitch) {
    SynthLayer l = Flat(Wave::Sine, 200.0f);
    l.endHz = 800.0f;
    const AudioClip c = Synthesize(SynthRecipe{1.0f, 1.0f, false, {l}});
    const std::vector<float> first(c.samples.begin(), c.samples.begin() + kAudioRate / 10);
    const std::vector<float> last(c.samples.end() - kAudioRate / 10, c.samples.end());
    EXPECT_NEAR(ZeroCrossingsUp(first), 21, 2);
    EXPECT_NEAR(ZeroCrossingsUp(last), 77, 3);
}

// A square wave has the same magnitude throughout, so the absolute value of a sample shows the
// envelope directly: near zero just after the start, full right after the attack of 0.1 seconds,
// and gone at the last sample.
TEST(Synth, TheEnvelopeRisesAndFallsToSilence) {
    SynthLayer l = Flat(Wave::Square, 100.0f);
    l.attack = 0.1f;
    l.curve = 4.0f;
    const AudioClip c = Synthesize(SynthRecipe{0.5f, 1.0f, false, {l}});
    EXPECT_LT(std::fabs(c.samples[10]), 0.01f);
    EXPECT_NEAR(std::fabs(c.samples[static_cast<size_t>(0.1f * kAudioRate) + 5]), 1.0f, 0.01f);
    EXPECT_LT(std::fabs(c.samples.back()), 0.001f);
}

// The samples are compared exactly, so the noise has to depend on nothing but the recipe and the
// seed.
TEST(Synth, NoiseIsTheSameForTheSameSeed) {
    const SynthRecipe r{0.1f, 1.0f, false, {Flat(Wave::Noise, 1.0f)}};
    EXPECT_EQ(Synthesize(r, 3).samples, Synthesize(r, 3).samples);
    EXPECT_NE(Synthesize(r, 3).samples, Synthesize(r, 4).samples);
}

// When a loop repeats, the first sample follows the last one. That step is measured against the
// largest step inside the clip, since a saw jumps by nature and only a seam clearly worse than the
// sound itself would be heard as a click.
TEST(Synth, ALoopMeetsItsStartWithoutAJump) {
    for (Wave wave : {Wave::Saw, Wave::Noise}) {
        SynthLayer l = Flat(wave, 55.0f);
        l.lowpassStartHz = 2000.0f;
        const AudioClip c = Synthesize(SynthRecipe{1.0f, 1.0f, true, {l}});
        ASSERT_TRUE(c.loop);
        EXPECT_EQ(c.samples.size(), static_cast<size_t>(kAudioRate));
        float largestStep = 0.0f;
        for (size_t i = 1; i < c.samples.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(c.samples[i] - c.samples[i - 1]));
        // The small constant keeps the limit above zero for a clip that hardly moves.
        EXPECT_LE(std::fabs(c.samples.front() - c.samples.back()), largestStep * 1.5f + 1e-4f);
    }
}

TEST(Synth, ABadRecipeIsRefused) {
    EXPECT_THROW(Synthesize(SynthRecipe{0.0f, 1.0f, false, {}}), std::invalid_argument);
    EXPECT_THROW(Synthesize(SynthRecipe{11.0f, 1.0f, false, {}}), std::invalid_argument);
    EXPECT_THROW(Synthesize(SynthRecipe{NAN, 1.0f, false, {}}), std::invalid_argument);
    // The length is valid here, so it is the pitch of 0 Hz that is refused.
    EXPECT_THROW(Synthesize(SynthRecipe{0.1f, 1.0f, false, {Flat(Wave::Sine, 0.0f)}}), std::invalid_argument);
}

} // namespace
} // namespace eng
