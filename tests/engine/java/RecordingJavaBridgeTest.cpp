// The recording stand-in: what it writes down, the handles it answers with, and the failures
// and nulls a test can script.
#include "engine/platform/java/RecordingJavaBridge.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using eng::JavaCall;
using eng::JavaCallKind;
using eng::JavaRef;

TEST(RecordingJavaBridge, RecordsEveryCallWithItsArguments) {
    eng::RecordingJavaBridge bridge;
    JavaRef cls = bridge.FindClass("org/mowforge/GameActivity");
    JavaRef activity = bridge.GetStaticObjectField(cls, "currentActivity", "Landroid/app/Activity;");
    JavaRef label = bridge.CallObjectMethod(activity, "label", "Ljava/lang/String;");
    JavaRef vibrator =
        bridge.CallObjectMethodString(activity, "getSystemService", "vibrator", eng::kJavaObjectSignature);
    bridge.CallVoidMethodLong(vibrator, "vibrate", -9);
    bridge.CallVoidMethod(vibrator, "cancel");
    bridge.Release(label);

    // The receivers are the handles returned above, so the list also proves that each call went to
    // the right object. Void calls and Release record no signature, and the last value is the
    // argument, empty where the call takes none.
    const std::vector<JavaCall> expected = {
        {JavaCallKind::FindClass, {}, "org/mowforge/GameActivity", "", {}},
        {JavaCallKind::GetStaticObjectField, cls, "currentActivity", "Landroid/app/Activity;", {}},
        {JavaCallKind::CallObjectMethod, activity, "label", "Ljava/lang/String;", {}},
        {JavaCallKind::CallObjectMethodString, activity, "getSystemService", "Ljava/lang/Object;",
         std::string("vibrator")},
        {JavaCallKind::CallVoidMethodLong, vibrator, "vibrate", "", std::int64_t{-9}},
        {JavaCallKind::CallVoidMethod, vibrator, "cancel", "", {}},
        {JavaCallKind::Release, label, "", "", {}},
    };
    EXPECT_EQ(bridge.Calls(), expected);
    // Four calls answered with a handle (cls, activity, label, vibrator) and label was released,
    // which leaves three.
    EXPECT_EQ(bridge.LiveHandles(), 3u);
}

TEST(RecordingJavaBridge, AnswersWithDistinctLiveHandles) {
    eng::RecordingJavaBridge bridge;
    JavaRef a = bridge.FindClass("A");
    // The same name on purpose: a handle stands for one answer and not for one class, so each has
    // to be released by itself.
    JavaRef b = bridge.FindClass("A");
    EXPECT_FALSE(a.IsNull());
    EXPECT_FALSE(b.IsNull());
    EXPECT_NE(a, b);
}

TEST(RecordingJavaBridge, RefusesNullForeignAndReleasedHandlesLikeTheJniForm) {
    eng::RecordingJavaBridge bridge;
    JavaRef cls = bridge.FindClass("A");
    bridge.Release(cls);
    // Drops the record of the two setup calls, so that the final check sees only what the refused
    // calls would have added.
    bridge.ClearCalls();
    // A null handle, an id that was not handed out (only one handle was made), and one already
    // released.
    for (JavaRef bad : {JavaRef{}, JavaRef{77}, cls}) {
        EXPECT_THROW(bridge.GetStaticObjectField(bad, "f", "LA;"), std::invalid_argument);
        EXPECT_THROW(bridge.CallObjectMethod(bad, "m", "LA;"), std::invalid_argument);
        EXPECT_THROW(bridge.CallObjectMethodString(bad, "m", "x", "LA;"), std::invalid_argument);
        EXPECT_THROW(bridge.CallVoidMethod(bad, "m"), std::invalid_argument);
        EXPECT_THROW(bridge.CallVoidMethodLong(bad, "m", 1), std::invalid_argument);
    }
    EXPECT_THROW(bridge.Release(cls), std::invalid_argument);
    EXPECT_NO_THROW(bridge.Release(JavaRef{}));
    // A refused call leaves no record, and neither does the release of a null handle. A recorded
    // call on a receiver is therefore one whose handle was accepted.
    EXPECT_TRUE(bridge.Calls().empty());
}

TEST(RecordingJavaBridge, ScriptedFailuresAndNulls) {
    eng::RecordingJavaBridge bridge;
    // Scripts go by member name alone and may be set before any handle exists. That is why
    // "vibrate" fails below even though it is called on a class handle.
    bridge.FailOn("vibrate", "vibrator busy");
    bridge.AnswerNullFor("currentActivity");
    JavaRef cls = bridge.FindClass("A");
    EXPECT_TRUE(bridge.GetStaticObjectField(cls, "currentActivity", "LA;").IsNull());
    // EXPECT_THROW checks only the type. The inner try compares the text first and rethrows, so
    // both are checked with a single call; calling twice would record the failure twice.
    EXPECT_THROW(
        {
            try {
                bridge.CallVoidMethodLong(cls, "vibrate", 8);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "vibrator busy");
                throw;
            }
        },
        std::runtime_error);
    // The failed call still reached the bridge, as a call that throws in Java does.
    EXPECT_EQ(bridge.Calls().back().name, "vibrate");

    // Removes the scripted failure and the scripted null together: the same two members answer
    // normally below, on the same class handle.
    bridge.ClearScript();
    EXPECT_NO_THROW(bridge.CallVoidMethodLong(cls, "vibrate", 8));
    EXPECT_FALSE(bridge.GetStaticObjectField(cls, "currentActivity", "LA;").IsNull());
}

} // namespace
