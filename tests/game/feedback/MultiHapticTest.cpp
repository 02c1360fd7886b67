// MultiHaptic: the first-use lookups, the "Haptic" switch and the 8 ms pulse arithmetic, over the
// recording bridge and end to end through JNI into the Java stand-ins of a real JVM.
#include "game/feedback/MultiHaptic.h"

#include "engine/core/Runtime.h"
#include "engine/platform/java/jni/JniJavaBridge.h"
#include "engine/platform/java/RecordingJavaBridge.h"
#include "engine/settings/MemorySettingsStore.h"
#include "tests/engine/java/jvm/TestJvm.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using eng::JavaCall;
using eng::JavaCallKind;
using eng::JavaRef;
using game::MultiHaptic;

// Binds MultiHaptic to a recording bridge around each test. The bridge numbers its handles from 1
// in the order it gives them out, so the expected calls can be written down as constants.
class MultiHapticTest : public ::testing::Test {
protected:
    void SetUp() override { MultiHaptic::Bind(bridge, store); }
    // Also runs after tests that have already unbound, so unbinding twice has to be harmless.
    void TearDown() override { MultiHaptic::Unbind(); }

    // The three lookups of first use, on the handles the recording bridge hands out in order.
    static std::vector<JavaCall> FirstUseCalls() {
        // Each lookup works on the result of the one before: the class is handle 1, its static
        // field gives the activity as handle 2, and asking that for the service gives the vibrator
        // as handle 3.
        return {
            {JavaCallKind::FindClass, {}, "org/mowforge/GameActivity", "", {}},
            {JavaCallKind::GetStaticObjectField, JavaRef{1}, "currentActivity", "Landroid/app/Activity;", {}},
            {JavaCallKind::CallObjectMethodString, JavaRef{2}, "getSystemService", "Ljava/lang/Object;",
             std::string("vibrator")},
        };
    }
    // Expects the length as a 64-bit value on handle 3, so it only fits a binding whose first
    // lookups all succeeded.
    static JavaCall VibrateCall(std::int64_t milliseconds) {
        return {JavaCallKind::CallVoidMethodLong, JavaRef{3}, "vibrate", "", milliseconds};
    }

    eng::RecordingJavaBridge bridge;
    eng::MemorySettingsStore store;
    eng::Runtime runtime; // keeps the binding; after the bridge, so it ends first
};

TEST_F(MultiHapticTest, FirstUseLooksUpActivityAndVibratorOnce) {
    // The accessors only report what is held and do not start the lookups; IsAndroid does.
    EXPECT_TRUE(MultiHaptic::PlayerClass().IsNull());
    EXPECT_TRUE(MultiHaptic::IsAndroid());
    EXPECT_EQ(bridge.Calls(), FirstUseCalls());
    EXPECT_EQ(MultiHaptic::PlayerClass(), JavaRef{1});
    EXPECT_EQ(MultiHaptic::CurrentActivity(), JavaRef{2});
    EXPECT_EQ(MultiHaptic::Vibrator(), JavaRef{3});

    MultiHaptic::Vibrate(12);
    MultiHaptic::Cancel();
    // The lookups stand in the expected list once, so a repeat by Vibrate or Cancel would fail the
    // comparison.
    std::vector<JavaCall> expected = FirstUseCalls();
    expected.push_back(VibrateCall(12));
    expected.push_back({JavaCallKind::CallVoidMethod, JavaRef{3}, "cancel", "", {}});
    EXPECT_EQ(bridge.Calls(), expected);
}

TEST_F(MultiHapticTest, FirstUseRunsBeforeTheFirstOperationWhateverItIs) {
    const std::function<void()> operations[] = {
        [] { MultiHaptic::HapTic(5); },
        [] { MultiHaptic::Vibrate(1); },
        [] { MultiHaptic::Cancel(); },
        [] { MultiHaptic::IsAndroid(); },
    };
    // Every operation gets a new bridge and binding, so each one really is the first use and its
    // handles start at 1 again. HapTic counts too, although the switch is absent and it sends no
    // pulse.
    for (const auto& operation : operations) {
        eng::RecordingJavaBridge fresh;
        MultiHaptic::Bind(fresh, store);
        operation();
        // Stops the test here if calls are missing, since the next line steps three entries into
        // the list.
        ASSERT_GE(fresh.Calls().size(), 3u);
        EXPECT_EQ(std::vector<JavaCall>(fresh.Calls().begin(), fresh.Calls().begin() + 3), FirstUseCalls());
        MultiHaptic::Unbind();
    }
    MultiHaptic::Bind(bridge, store);
}

// One pulse request and its outcome. An empty haptic means the key is absent; an empty vibrate
// means no call at all, unlike 0, which is a call with a length of zero.
struct HapTicCase {
    const char* label;
    std::optional<std::int32_t> haptic;
    std::int32_t h;
    std::optional<std::int64_t> vibrate;
};

TEST_F(MultiHapticTest, HapTicFollowsTheSwitchAndPulsesInEightsOfThirtyTwoBits) {
    // The product h * 8 is taken in 32 bits and widened afterwards. 0x10000000 * 8 is 2^31, which
    // wraps to the smallest int32; the largest h gives 2^34 - 8, which wraps to -8; the smallest
    // gives -2^34, which wraps to 0.
    const HapTicCase cases[] = {
        {"switch absent", std::nullopt, 5, std::nullopt},
        {"switch off", 0, 5, std::nullopt},
        {"switch on", 1, 5, 40},
        {"zero pulse still vibrates", 1, 0, 0},
        {"any non-zero value is on", -3, 5, 40},
        {"negative h", 1, -1, -8},
        {"wraps in 32 bits, not widened first", 1, 0x10000000, std::numeric_limits<std::int32_t>::min()},
        {"largest h wraps", 1, std::numeric_limits<std::int32_t>::max(), -8},
        {"smallest h wraps to zero", 1, std::numeric_limits<std::int32_t>::min(), 0},
    };
    for (const HapTicCase& c : cases) {
        SCOPED_TRACE(c.label);
        eng::MemorySettingsStore settings;
        if (c.haptic) settings.SetInt("Haptic", *c.haptic);
        eng::RecordingJavaBridge fresh;
        MultiHaptic::Bind(fresh, settings);
        // Gets the lookups out of the way and clears them from the record, so that what remains
        // comes from HapTic alone. The handles stay, and the vibrator is still handle 3.
        MultiHaptic::IsAndroid();
        fresh.ClearCalls();

        MultiHaptic::HapTic(c.h);
        std::vector<JavaCall> expected;
        if (c.vibrate) expected.push_back(VibrateCall(*c.vibrate));
        EXPECT_EQ(fresh.Calls(), expected);
        MultiHaptic::Unbind();
    }
    MultiHaptic::Bind(bridge, store);
}

TEST_F(MultiHapticTest, TheSwitchIsReadAgainAtEveryPulse) {
    MultiHaptic::HapTic(1);
    store.SetInt("Haptic", 1);
    MultiHaptic::HapTic(2);
    store.SetInt("Haptic", 0);
    MultiHaptic::HapTic(3);
    // A value of another kind under the key is not an integer switch, so it counts as absent.
    store.SetText("Haptic", "1");
    MultiHaptic::HapTic(4);

    // Of the four pulses only HapTic(2) finds the switch on, giving 2 * 8 = 16. The lookups are
    // there because the first call made them before it found the switch absent.
    std::vector<JavaCall> expected = FirstUseCalls();
    expected.push_back(VibrateCall(16));
    EXPECT_EQ(bridge.Calls(), expected);
}

// A missing binding is a logic_error, kept apart from the runtime_error that a failed lookup or
// vibrator call gives.
TEST_F(MultiHapticTest, UseWithoutBindingIsALogicError) {
    MultiHaptic::Unbind();
    EXPECT_THROW(MultiHaptic::HapTic(1), std::logic_error);
    EXPECT_THROW(MultiHaptic::Vibrate(1), std::logic_error);
    EXPECT_THROW(MultiHaptic::Cancel(), std::logic_error);
    EXPECT_THROW(MultiHaptic::IsAndroid(), std::logic_error);
}

TEST_F(MultiHapticTest, TheBindingBelongsToItsRuntimeWhoseEndReleasesTheHandles) {
    // Forces the lookups, so the first runtime holds three handles before others come and go.
    MultiHaptic::Cancel();
    {
        eng::Runtime next; // the current runtime while it lives
        EXPECT_TRUE(MultiHaptic::Vibrator().IsNull());
        EXPECT_THROW(MultiHaptic::Cancel(), std::logic_error) << "a new runtime starts unbound";
        // Declared outside the inner block so that it outlives the runtime bound to it and can
        // still be asked for its live handles.
        eng::RecordingJavaBridge inner;
        {
            eng::Runtime innermost;
            MultiHaptic::Bind(inner, store);
            MultiHaptic::Cancel();
            EXPECT_EQ(inner.LiveHandles(), 3u);
        }
        EXPECT_EQ(inner.LiveHandles(), 0u) << "released when its runtime ended";
    }
    // With the later runtimes gone the first is current again, and its handles are the old ones,
    // not looked up anew.
    EXPECT_EQ(MultiHaptic::Vibrator(), JavaRef{3}) << "the first runtime keeps its own binding";
    EXPECT_EQ(bridge.LiveHandles(), 3u);
}

// Uses no fixture because the fixture would supply a runtime. Bind has nowhere to keep its state
// and throws without touching the bridge, while Unbind and the accessors simply find nothing.
TEST(MultiHapticWithoutRuntime, BindIsALogicErrorAndTheRestHasNothingToDo) {
    eng::RecordingJavaBridge bridge;
    eng::MemorySettingsStore store;
    EXPECT_THROW(MultiHaptic::Bind(bridge, store), std::logic_error);
    EXPECT_NO_THROW(MultiHaptic::Unbind());
    EXPECT_THROW(MultiHaptic::Cancel(), std::logic_error);
    EXPECT_TRUE(MultiHaptic::Vibrator().IsNull());
    EXPECT_TRUE(bridge.Calls().empty());
}

TEST_F(MultiHapticTest, BindingAgainReleasesTheOldHandlesAndLooksUpAnew) {
    MultiHaptic::Cancel();
    EXPECT_EQ(bridge.LiveHandles(), 3u);
    eng::RecordingJavaBridge next;
    MultiHaptic::Bind(next, store);
    // The old handles go at the moment of binding, not at the next use.
    EXPECT_EQ(bridge.LiveHandles(), 0u);
    MultiHaptic::Cancel();
    EXPECT_EQ(std::vector<JavaCall>(next.Calls().begin(), next.Calls().begin() + 3), FirstUseCalls());
    // The local bridge ends with the test body, before TearDown. Without this line the final
    // Unbind would release handles through a bridge that no longer exists.
    MultiHaptic::Bind(bridge, store);
}

// A way for first use to go wrong: script arms the fault on the bridge, and messagePart is text
// the exception must contain.
struct FirstUseFault {
    const char* label;
    std::function<void(eng::RecordingJavaBridge&)> script;
    const char* messagePart;
};

TEST_F(MultiHapticTest, AFailedFirstUseReachesTheCallerLeavesNothingBehindAndIsRetried) {
    // The faults cover all three lookups. A null answer from the bridge is no exception in itself,
    // so MultiHaptic has to turn it into one with a message of its own.
    const FirstUseFault faults[] = {
        {"no player class", [](auto& b) { b.FailOn("org/mowforge/GameActivity", "class missing"); },
         "class missing"},
        {"no activity", [](auto& b) { b.AnswerNullFor("currentActivity"); }, "currentActivity is null"},
        {"service lookup throws", [](auto& b) { b.FailOn("getSystemService", "refused"); }, "refused"},
        {"no vibrator service", [](auto& b) { b.AnswerNullFor("getSystemService"); }, "no vibrator service"},
    };
    for (const FirstUseFault& fault : faults) {
        SCOPED_TRACE(fault.label);
        eng::RecordingJavaBridge fresh;
        fault.script(fresh);
        MultiHaptic::Bind(fresh, store);
        try {
            MultiHaptic::Vibrate(8);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(fault.messagePart), std::string::npos) << e.what();
        }
        // Handles won before the fault must be given back: when the service lookup fails, the
        // class and the activity were already held.
        EXPECT_EQ(fresh.LiveHandles(), 0u);
        EXPECT_TRUE(MultiHaptic::Vibrator().IsNull());

        // The same binding is used again without a new Bind, which shows that the failure did not
        // leave it half set up.
        fresh.ClearScript();
        EXPECT_NO_THROW(MultiHaptic::Vibrate(8));
        // Asks for the current vibrator handle instead of assuming 3, since the failed attempt may
        // already have used up numbers.
        EXPECT_EQ(fresh.Calls().back(), (JavaCall{JavaCallKind::CallVoidMethodLong, MultiHaptic::Vibrator(),
                                                  "vibrate", "", std::int64_t{8}}));
        MultiHaptic::Unbind();
    }
    MultiHaptic::Bind(bridge, store);
}

TEST_F(MultiHapticTest, AFailingVibratorCallReachesTheCaller) {
    bridge.FailOn("vibrate", "vibrator busy");
    store.SetInt("Haptic", 1);
    EXPECT_THROW(MultiHaptic::HapTic(1), std::runtime_error);
    // The fault is tied to the vibrate call alone, and a failed call does not cost the binding:
    // Cancel still finds its vibrator.
    EXPECT_NO_THROW(MultiHaptic::Cancel());
}

// End to end: the same sequence through JNI into the Java stand-ins.
class MultiHapticJvmTest : public ::testing::Test {
protected:
    // The static state of the Java classes outlives a single test, so it is reset before the
    // lookups can see it.
    void SetUp() override {
        mftest::CallStatic("org/mowforge/GameActivity", "reset");
        bridge = std::make_unique<eng::JniJavaBridge>(mftest::JvmEnv());
        MultiHaptic::Bind(*bridge, store);
    }
    // The order is fixed: unbinding releases the handles, the bridge must still exist to be asked
    // about them, and only then may it go. The last check makes sure no Java exception is left
    // pending for the next test's JNI calls.
    void TearDown() override {
        MultiHaptic::Unbind();
        EXPECT_EQ(bridge->LiveHandles(), 0u);
        bridge.reset();
        EXPECT_FALSE(mftest::JvmEnv()->ExceptionCheck());
    }
    static std::string VibratorCalls() {
        return mftest::StaticText("org/mowforge/testing/RecordingVibrator", "calls");
    }

    std::unique_ptr<eng::JniJavaBridge> bridge;
    eng::MemorySettingsStore store;
    eng::Runtime runtime; // keeps the binding
};

TEST_F(MultiHapticJvmTest, PulsesVibrationsAndCancelReachTheVibrator) {
    store.SetInt("Haptic", 1);
    MultiHaptic::HapTic(5);
    MultiHaptic::HapTic(0);
    MultiHaptic::Cancel();
    // Too large for 32 bits: Vibrate passes milliseconds through as a Java long, without the
    // factor of 8 that HapTic applies.
    MultiHaptic::Vibrate(1234567890123);
    EXPECT_EQ(VibratorCalls(), "vibrate(40);vibrate(0);cancel();vibrate(1234567890123);");
    EXPECT_EQ(mftest::StaticText("org/mowforge/GameActivity", "serviceRequests"), "vibrator;");
}

TEST_F(MultiHapticJvmTest, SwitchedOffMeansNoVibratorCall) {
    MultiHaptic::HapTic(5);
    store.SetInt("Haptic", 0);
    MultiHaptic::HapTic(5);
    EXPECT_EQ(VibratorCalls(), "");
    // The lookups still ran on first use.
    EXPECT_EQ(mftest::StaticText("org/mowforge/GameActivity", "serviceRequests"), "vibrator;");
}

TEST_F(MultiHapticJvmTest, JavaFaultsReachTheCaller) {
    mftest::SetStaticNull("org/mowforge/GameActivity", "currentActivity", "Landroid/app/Activity;");
    EXPECT_THROW(MultiHaptic::Cancel(), std::runtime_error);

    // The reset brings the activity back, and the existing binding then repeats its failed lookups
    // without a new Bind.
    mftest::CallStatic("org/mowforge/GameActivity", "reset");
    mftest::SetStaticBoolean("org/mowforge/testing/RecordingVibrator", "failVibrate", true);
    try {
        MultiHaptic::Vibrate(8);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("vibrator busy"), std::string::npos) << e.what();
    }
    // The failed vibrate left no entry and no pending exception, so cancel goes through and is the
    // only call recorded.
    MultiHaptic::Cancel();
    EXPECT_EQ(VibratorCalls(), "cancel();");
}

} // namespace
