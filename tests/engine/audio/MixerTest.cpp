// The mixer: voices start, end and give way, loops glide, muting gives exact silence, and the
// limiter keeps even a crowded moment below full scale.
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace eng {
namespace {

// With every sample equal, the output is simply value times gain, whatever the playback position
// or pitch, so the tests can compare single samples.
AudioClip Constant(float value, int samples, bool loop = false) {
    return AudioClip{std::vector<float>(static_cast<size_t>(samples), value), loop};
}

// Renders the next samples as floats and moves the mixer on by that many, so a second call
// continues where the first one stopped.
std::vector<float> Render(Mixer& m, int count) {
    std::vector<float> out(static_cast<size_t>(count));
    m.MixFloat(out.data(), count);
    return out;
}

float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

// 0.5 times 0.4 gives 0.2, low enough to pass the limiter unchanged. Sample 150 lies beyond the
// clip's 100, and by the end of the render the finished voice is no longer counted.
TEST(Mixer, AOneShotPlaysAtItsGainAndEndsWithItsClip) {
    Mixer m;
    const SoundId id = m.AddClip(Constant(0.5f, 100));
    m.Play(id, 0.4f);
    EXPECT_EQ(m.activeVoices(), 1);
    const auto out = Render(m, 200);
    EXPECT_NEAR(out[10], 0.2f, 1e-6f);
    EXPECT_EQ(out[150], 0.0f);
    EXPECT_EQ(m.activeVoices(), 0);
}

// At pitch 2 the 100 samples last for 50. The checks at 45 and 55 leave a small margin on either
// side of the end.
TEST(Mixer, PitchChangesThePlaybackSpeed) {
    Mixer m;
    const SoundId id = m.AddClip(Constant(0.3f, 100));
    m.Play(id, 1.0f, 2.0f);
    const auto out = Render(m, 100);
    EXPECT_GT(out[45], 0.0f);
    EXPECT_EQ(out[55], 0.0f) << "twice as fast: over after 50 samples";
}

TEST(Mixer, BadRequestsPlayNothing) {
    Mixer m;
    const SoundId id = m.AddClip(Constant(0.5f, 100));
    // A clip without samples still gets an id; it is playing it that does nothing.
    const SoundId empty = m.AddClip(AudioClip{});
    struct Case {
        SoundId id;
        float gain, pitch;
    };
    // Bad ids come first, then a gain of zero or NaN, then pitches that would stand still, run
    // backwards or be infinite. None of them may take up a voice.
    for (const Case c : {Case{kNoSound, 1, 1}, Case{99, 1, 1}, Case{empty, 1, 1}, Case{id, 0, 1},
                         Case{id, NAN, 1}, Case{id, 1, 0}, Case{id, 1, -1}, Case{id, 1, INFINITY}})
        m.Play(c.id, c.gain, c.pitch);
    EXPECT_EQ(m.activeVoices(), 0);
    EXPECT_EQ(m.AddLoop(kNoSound), kNoSound);
    m.SetLoop(42, 1.0f, 1.0f); // an unknown loop is ignored
}

// Five more plays than there are voices leave the count at the limit.
TEST(Mixer, WhenEveryVoicePlaysTheOldestGivesWay) {
    Mixer m;
    const SoundId longer = m.AddClip(Constant(0.001f, 10000));
    for (int i = 0; i < Mixer::kVoices + 5; ++i)
        m.Play(longer, 1.0f);
    EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
    const auto out = Render(m, 10);
    // The voices are alike, so the sum counts them. Each is quiet enough for the total to stay out
    // of the limiter's bend, and long enough that none ends during the render.
    EXPECT_NEAR(out[0], 0.001f * Mixer::kVoices, 1e-5f);
}

TEST(Mixer, ALoopGlidesToItsGainAndKeepsPlaying) {
    Mixer m;
    const LoopId loop = m.AddLoop(m.AddClip(Constant(0.5f, 64, true)));
    ASSERT_NE(loop, kNoSound);
    // A new loop runs at zero gain until SetLoop is called.
    EXPECT_EQ(Peak(Render(m, 1000)), 0.0f) << "silent until it is given a gain";
    m.SetLoop(loop, 0.8f, 1.0f);
    const auto out = Render(m, 20000);
    EXPECT_LT(out[0], 0.01f) << "no jump: it glides";
    // The glide ends at 0.5 times 0.8, which is 0.4. By then the 64-sample clip has gone round
    // more than 300 times.
    EXPECT_NEAR(out.back(), 0.4f, 1e-3f) << "still playing long after the clip's length";
}

// One clip may serve many loops; what is limited is the number of loops, and the first one past
// the limit gets kNoSound back.
TEST(Mixer, LoopsAreLimited) {
    Mixer m;
    const SoundId id = m.AddClip(Constant(0.1f, 64, true));
    for (int i = 0; i < Mixer::kLoops; ++i)
        EXPECT_NE(m.AddLoop(id), kNoSound);
    EXPECT_EQ(m.AddLoop(id), kNoSound);
}

// Muting hides the sound without stopping the clock: 500 of the clip's 1000 samples pass unheard
// and 500 remain. Sound is back at full level on the first sample, and sample 550 is past the end.
TEST(Mixer, MutedIsExactSilenceAndSoundComesBackInStep) {
    Mixer m;
    const SoundId id = m.AddClip(Constant(0.5f, 1000));
    m.Play(id, 1.0f);
    m.SetMuted(true);
    for (float v : Render(m, 500))
        ASSERT_EQ(v, 0.0f);
    m.SetMuted(false);
    const auto after = Render(m, 600);
    EXPECT_NEAR(after[0], 0.5f, 1e-6f) << "the voice went on meanwhile";
    EXPECT_EQ(after[550], 0.0f);
}

TEST(Mixer, EveryVoiceAtFullScaleStaysBelowFullScale) {
    Mixer m;
    const SoundId id = m.AddClip(Constant(1.0f, 2000));
    const LoopId loop = m.AddLoop(m.AddClip(Constant(-1.0f, 100, true)));
    for (int i = 0; i < Mixer::kVoices; ++i)
        m.Play(id, 1.0f);
    m.SetLoop(loop, 1.0f, 1.0f);
    std::vector<std::int16_t> out(2000);
    m.Mix(out.data(), 2000);
    for (std::int16_t v : out)
        ASSERT_LT(std::abs(v), 32767);
    // 30000 of 32767 is about 0.92 of full scale, so the limiter has to hold the crowd down
    // without making it quiet.
    EXPECT_GT(out[0], 30000) << "loud, but not clipped";
}

// Values up to 0.5 come back exactly, and the bend has begun by 0.7. However large the input, the
// result stays within 0.99, about 32439 as a 16-bit sample, so the conversion cannot overflow.
TEST(SoftLimit, PassesQuietSamplesAndBendsLoudOnes) {
    EXPECT_EQ(SoftLimit(0.3f), 0.3f);
    EXPECT_EQ(SoftLimit(-0.5f), -0.5f);
    EXPECT_LT(SoftLimit(0.7f), 0.7f);
    EXPECT_GT(SoftLimit(0.7f), 0.6f);
    EXPECT_LT(SoftLimit(100.0f), 0.99f);
    EXPECT_GT(SoftLimit(-100.0f), -0.99f);
    EXPECT_LT(SoftLimit(0.8f), SoftLimit(0.9f)) << "louder stays louder";
}

} // namespace
} // namespace eng
