// The game's feedback: which events vibrate and how, the "Haptic" and "Sound" switches, the
// phones' default, the cap on coin ticks, and Android's pulses through MultiHaptic.
#include "game/feedback/Feedback.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/java/RecordingJavaBridge.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/feedback/MultiHaptic.h"
#include "game/feedback/MultiHapticVibrator.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

// Stands in for a phone's motor: it keeps every pattern it is asked to play, in order, so a test
// can count requests and compare their pulses. With fail set it throws before it records, so a
// failed request leaves no entry.
class FakeVibrator final : public eng::Vibrator {
public:
    explicit FakeVibrator(bool available = true) : _available(available) {}
    bool available() const override { return _available; }
    void Vibrate(std::span<const int> pattern) override {
        if (fail) throw std::runtime_error("motor gone");
        patterns.emplace_back(pattern.begin(), pattern.end());
    }
    std::vector<std::vector<int>> patterns;
    bool fail = false;

private:
    bool _available;
};

// Counts the one-shot sounds that start, through a device that mixes nothing.
struct Session {
    // The order matters: the switch and the vibrator have to be in place before the Feedback is
    // built, because building it already reads them and may write the phones' default. A haptic of
    // nullopt leaves the key absent, which is a different case from a stored 0.
    explicit Session(eng::Vibrator* vibrator = nullptr, std::optional<int> haptic = std::nullopt) {
        if (haptic) store.SetInt("Haptic", *haptic);
        runtime.SetFixedStep(1.0f / 60.0f);
        if (vibrator) runtime.SetService<eng::Vibrator>(vibrator);
        feedback.emplace(runtime, store);
    }
    eng::Mixer& mixer() { return audio.mixer(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(0.0f);
    }
    // The store and the runtime come first because the audio and the feedback are built on them,
    // and members end in reverse order. The feedback is optional so that the constructor body can
    // prepare both before building it.
    eng::MemorySettingsStore store;
    eng::Runtime runtime;
    eng::AudioSystem audio{runtime};
    std::optional<Feedback> feedback;
};

TEST(Haptics, EveryTouchKindHasItsPatternInWholePulses) {
    EXPECT_EQ(
        std::vector<int>(Haptics::Pattern(HapticKind::Buy).begin(), Haptics::Pattern(HapticKind::Buy).end()),
        std::vector<int>{16});
    // Compares only the first pulse of each pattern: a bigger event has to feel longer than a
    // smaller one.
    int buy = Haptics::Pattern(HapticKind::Buy)[0], merge = Haptics::Pattern(HapticKind::Merge)[0],
        upgrade = Haptics::Pattern(HapticKind::Upgrade)[0];
    EXPECT_LT(buy, merge);
    EXPECT_LT(merge, upgrade);
    EXPECT_EQ(Haptics::Pattern(HapticKind::Refusal).size(), 3u) << "a double tap: on, off, on";
    // Pulses reach Android as multiples of 8 ms, so 24 can be sent as 3 pulses, while a length
    // such as 20 could not be sent exactly.
    for (HapticKind k : {HapticKind::Buy, HapticKind::Merge, HapticKind::Upgrade, HapticKind::Refusal})
        for (int ms : Haptics::Pattern(k))
            EXPECT_EQ(ms % 8, 0);
}

TEST(Feedback, TheHapticSwitchGatesEveryRequestAsTheVibratorReadsIt) {
    struct Case {
        std::optional<int> haptic;
        bool vibrates;
    };
    for (const Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{-3, true}}) {
        FakeVibrator motor(false); // not a phone: the stored value stays as it is
        Session s(&motor, c.haptic);
        // Seven cues go out but four vibrate: trash, boost and earn add no pattern even with the
        // switch on.
        for (Cue cue : {Cue::Buy, Cue::Merge, Cue::Upgrade, Cue::Refuse, Cue::Trash, Cue::Boost, Cue::Earn})
            s.feedback->On(cue, 2);
        const size_t expected = c.vibrates ? 4 : 0; // buy, merge, upgrade, refusal
        // The 99 only labels the case with no stored switch in a failure message.
        EXPECT_EQ(motor.patterns.size(), expected) << c.haptic.value_or(99);
        EXPECT_EQ(s.feedback->haptics().requests(), static_cast<int>(expected));
        if (c.vibrates) {
            // Patterns are kept in the order of the cues, so index 3 is the refusal.
            EXPECT_EQ(motor.patterns[3], (std::vector<int>{24, 64, 24}));
        }
    }
}

// The exception must end inside On: it turns into a log line, and the cue's sound starts all the
// same.
TEST(Feedback, AFailingMotorIsLoggedAndPlayGoesOn) {
    FakeVibrator motor;
    motor.fail = true;
    Session s(&motor, 1);
    eng::LogCapture log;
    s.feedback->On(Cue::Merge, 2);
    EXPECT_TRUE(log.Contains("vibration: motor gone"));
    EXPECT_EQ(s.mixer().activeVoices(), 1) << "the sound still plays";
}

TEST(Feedback, AFirstStartOnAPhoneSwitchesVibrationOnOnce) {
    struct Case {
        bool phone;
        std::optional<int> stored;
        std::optional<int> after;
    };
    // Only a phone with no stored choice gets the 1. A stored 0 is the player's decision and
    // stays, and a device without a motor gets no key at all.
    for (const Case c :
         {Case{true, std::nullopt, 1}, Case{true, 0, 0}, Case{false, std::nullopt, std::nullopt}}) {
        FakeVibrator motor(c.phone);
        Session s(&motor, c.stored);
        EXPECT_EQ(s.store.GetInt("Haptic"), c.after) << c.phone;
    }
    Session desktop; // no vibrator at all
    EXPECT_FALSE(desktop.store.Has("Haptic"));
}

TEST(Feedback, TheSoundSwitchMutesTheMixAndIsStored) {
    Session s;
    EXPECT_TRUE(s.feedback->soundOn()) << "absent counts as on";
    EXPECT_FALSE(s.mixer().muted());
    s.feedback->SetSoundOn(false);
    EXPECT_EQ(s.store.GetInt("Sound"), 0);
    EXPECT_TRUE(s.mixer().muted());
    s.feedback->SetSoundOn(true);
    EXPECT_EQ(s.store.GetInt("Sound"), 1);
    EXPECT_FALSE(s.mixer().muted());
    s.store.SetInt("Sound", 0);
    Session stored; // a stored choice holds from the start
    stored.store.SetInt("Sound", 0);
    // The session built its Feedback before the 0 was written, so Refresh is what carries the
    // stored value to the mixer.
    stored.feedback->Refresh();
    EXPECT_TRUE(stored.mixer().muted());
}

TEST(Feedback, CoinsTickAtMostEightTimesASecondWhateverTheNumberOfBlades) {
    Session s;
    int ticks = 0;
    for (int frame = 0; frame < 120; ++frame) { // two seconds, five blades paying every frame
        const int before = s.mixer().activeVoices();
        for (int blade = 0; blade < 5; ++blade)
            Feedback::Send(Cue::Earn, 3);
        s.Frames(1);
        // Adds 0 or 1 per frame, however many voices started in it. The count before was taken
        // ahead of the sends, so a tick is seen whether it starts in Send or in the frame.
        ticks += s.mixer().activeVoices() > before; // the null device lets no voice end
    }
    // Eight a second over 120 frames of 1/60 s makes 16; the margin allows for where the first and
    // last tick fall.
    EXPECT_GE(ticks, 14);
    EXPECT_LE(ticks, 17);
}

TEST(Feedback, WithoutASessionEveryCallIsHarmless) {
    eng::Runtime runtime; // no Feedback service
    Feedback::Send(Cue::Buy);
    Feedback::Drive(3.0f, true);
    EXPECT_EQ(Feedback::Current(), nullptr);
}

TEST(MultiHapticVibrator, PlaysEachPulseThroughHapTicAndTimesThePauses) {
    eng::RecordingJavaBridge bridge;
    eng::MemorySettingsStore store;
    store.SetInt("Haptic", 1);
    eng::Runtime runtime;
    MultiHaptic::Bind(bridge, store);
    runtime.SetFixedStep(0.01f);
    eng::TweenSystem tweens;
    tweens.Install(runtime);
    MultiHapticVibrator motor(tweens);
    const int pattern[] = {24, 64, 24};
    motor.Vibrate(pattern);
    // Keeps only the lengths passed to vibrate, leaving out the lookups of first use.
    auto vibrations = [&] {
        std::vector<std::int64_t> ms;
        for (const eng::JavaCall& c : bridge.Calls())
            if (c.name == "vibrate") ms.push_back(std::get<std::int64_t>(c.argument));
        return ms;
    };
    // The first pulse goes out inside Vibrate itself, before any frame has run.
    EXPECT_EQ(vibrations(), (std::vector<std::int64_t>{24}));
    // The second pulse is due after 24 + 64 = 88 ms, which steps of 10 ms pass on the ninth frame.
    // The pause of 64 is only waited for and does not appear as a vibration.
    for (int i = 0; i < 10; ++i)
        runtime.Frame(0.0f);
    EXPECT_EQ(vibrations(), (std::vector<std::int64_t>{24, 24})) << "the second tap after 88 ms";
    MultiHaptic::Unbind();
}

} // namespace
} // namespace game
