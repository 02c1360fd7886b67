// The JNI bridge against a real JVM: the exact calls that reach the Java stand-ins, faults turned
// into C++ exceptions with the Java exception cleared, and handle checks.
#include "engine/platform/java/jni/JniJavaBridge.h"

#include "tests/engine/java/jvm/TestJvm.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Class names are given in JNI form, with slashes. The bridge reports the same classes with dots,
// so the expected messages below spell them org.mowforge.GameActivity.
constexpr const char* kGameActivity = "org/mowforge/GameActivity";
constexpr const char* kVibrator = "org/mowforge/testing/RecordingVibrator";
constexpr const char* kActivityType = "Landroid/app/Activity;";

class JniJavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // All tests share one JVM, so static fields set by one test would still be set in the
        // next. The Java side is therefore reset first, before a new bridge exists.
        mftest::CallStatic(kGameActivity, "reset");
        bridge = std::make_unique<eng::JniJavaBridge>(mftest::JvmEnv());
    }
    void TearDown() override {
        // The bridge goes first, so that an exception left pending while it gives up its handles
        // is caught by the check below as well.
        bridge.reset();
        // Every fault path must leave the thread without a pending Java exception.
        EXPECT_FALSE(mftest::JvmEnv()->ExceptionCheck());
    }

    // Reads the field anew on each call, so it follows changes a test makes to currentActivity.
    // The class handle it takes is not released and still counts in LiveHandles() afterwards.
    eng::JavaRef Activity() {
        eng::JavaRef cls = bridge->FindClass(kGameActivity);
        return bridge->GetStaticObjectField(cls, "currentActivity", kActivityType);
    }
    // The signature passed is that of the declared result, java.lang.Object, and not of the
    // vibrator that comes back: JNI finds a method by its exact signature.
    eng::JavaRef VibratorOf(eng::JavaRef activity) {
        return bridge->CallObjectMethodString(activity, "getSystemService", "vibrator",
                                              eng::kJavaObjectSignature);
    }
    // Copies the characters into a std::string before handing the buffer back, as the pointer is
    // invalid after the release. JNI yields its modified UTF-8 here, which equals plain text for
    // ASCII. The handle stays with the caller.
    std::string JavaText(eng::JavaRef ref) {
        JNIEnv* env = mftest::JvmEnv();
        auto text = static_cast<jstring>(bridge->Resolve(ref));
        const char* chars = env->GetStringUTFChars(text, nullptr);
        std::string result(chars);
        env->ReleaseStringUTFChars(text, chars);
        return result;
    }

    std::unique_ptr<eng::JniJavaBridge> bridge;
};

TEST_F(JniJavaBridgeTest, ReachesTheVibratorThroughTheActivity) {
    eng::JavaRef cls = bridge->FindClass(kGameActivity);
    // Asserted rather than expected: the steps that follow use this handle, so going on with a
    // null one would only add misleading failures.
    ASSERT_FALSE(cls.IsNull());
    eng::JavaRef activity = bridge->GetStaticObjectField(cls, "currentActivity", kActivityType);
    ASSERT_FALSE(activity.IsNull());
    eng::JavaRef vibrator = VibratorOf(activity);
    ASSERT_FALSE(vibrator.IsNull());
    // The Java side ends each requested name with a semicolon, so this shows one request and no
    // second lookup.
    EXPECT_EQ(mftest::StaticText(kGameActivity, "serviceRequests"), "vibrator;");

    bridge->CallVoidMethodLong(vibrator, "vibrate", 40);
    bridge->CallVoidMethod(vibrator, "cancel");
    bridge->CallVoidMethodLong(vibrator, "vibrate", 0);
    EXPECT_EQ(mftest::StaticText(kVibrator, "calls"), "vibrate(40);cancel();vibrate(0);");
    // Class, activity and vibrator make three. The void calls have no result and so add no handle.
    EXPECT_EQ(bridge->LiveHandles(), 3u);
}

TEST_F(JniJavaBridgeTest, PassesTheFullSixtyFourBitsOfALong) {
    eng::JavaRef vibrator = VibratorOf(Activity());
    // Values that a cut to 32 bits would change: 1 << 40 and the minimum have only zeros in their
    // low half and would arrive as 0, and the maximum would arrive as -1. The -1 checks that the
    // sign is kept.
    for (std::int64_t value :
         {std::int64_t{-1}, std::int64_t{1} << 40, std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min()})
        bridge->CallVoidMethodLong(vibrator, "vibrate", value);
    EXPECT_EQ(
        mftest::StaticText(kVibrator, "calls"),
        "vibrate(-1);vibrate(1099511627776);vibrate(9223372036854775807);vibrate(-9223372036854775808);");
}

TEST_F(JniJavaBridgeTest, ObjectResultsOfMethodsWithoutArguments) {
    eng::JavaRef label = bridge->CallObjectMethod(Activity(), "label", "Ljava/lang/String;");
    EXPECT_EQ(JavaText(label), "game activity");
    // The declared result type may be a supertype only if the method is declared that way.
    EXPECT_THROW(bridge->CallObjectMethod(Activity(), "label", eng::kJavaObjectSignature),
                 std::runtime_error);
}

TEST_F(JniJavaBridgeTest, ClassNamesMayUseDots) {
    // Finding the class is not enough: reading a field through the handle shows that the dotted
    // name led to the same GameActivity.
    eng::JavaRef cls = bridge->FindClass("org.mowforge.GameActivity");
    EXPECT_FALSE(bridge->GetStaticObjectField(cls, "currentActivity", kActivityType).IsNull());
}

TEST_F(JniJavaBridgeTest, LoadsClassesThroughAGivenClassLoader) {
    // A second bridge with its own handles, so the class it finds is used only with it. It is
    // destroyed at the end of the test body, before TearDown checks for a pending exception.
    eng::JniJavaBridge viaLoader(mftest::JvmEnv(), mftest::SystemClassLoader());
    eng::JavaRef cls = viaLoader.FindClass(kGameActivity);
    eng::JavaRef activity = viaLoader.GetStaticObjectField(cls, "currentActivity", kActivityType);
    EXPECT_FALSE(activity.IsNull());
    // A loader reports a missing class by throwing in Java. The caller sees the same C++ type as
    // without a loader, and TearDown confirms that nothing stays pending.
    EXPECT_THROW(viaLoader.FindClass("org/mowforge/Missing"), std::runtime_error);
}

TEST_F(JniJavaBridgeTest, JavaNullsComeBackAsNullHandles) {
    // A null result is an answer and not a fault: the call returns a null handle and does not
    // throw.
    EXPECT_TRUE(bridge
                    ->CallObjectMethodString(Activity(), "getSystemService", "no such service",
                                             eng::kJavaObjectSignature)
                    .IsNull());
    // The same rule for fields. Activity() reads the field again, so it sees the null set here.
    mftest::SetStaticNull(kGameActivity, "currentActivity", kActivityType);
    EXPECT_TRUE(Activity().IsNull());
}

// One way to make a Java call fail, with the part of the error text that tells the maintainer
// which member was meant.
struct FaultCase {
    const char* label;
    // Gets the class and activity handles made for this case. The generic lambdas leave the ones
    // they don't need unnamed.
    std::function<void(eng::JniJavaBridge&, eng::JavaRef cls, eng::JavaRef activity)> call;
    const char* messagePart;
};

TEST_F(JniJavaBridgeTest, FaultsBecomeRuntimeErrorsNamingTheMember) {
    const FaultCase cases[] = {
        {"missing class", [](auto& b, auto, auto) { b.FindClass("org/mowforge/Missing"); },
         "org/mowforge/Missing"},
        {"missing field",
         [](auto& b, auto cls, auto) { b.GetStaticObjectField(cls, "previousActivity", kActivityType); },
         "org.mowforge.GameActivity.previousActivity"},
        {"field of another type",
         [](auto& b, auto cls, auto) {
             // JNI looks a field up by name and type together, so an existing field asked for with
             // another type counts as not found.
             b.GetStaticObjectField(cls, "currentActivity", "Ljava/lang/String;");
         },
         "currentActivity"},
        {"missing method", [](auto& b, auto, auto a) { b.CallVoidMethod(a, "shake"); },
         "org.mowforge.GameActivity.shake()V"},
        {"method with other arguments", [](auto& b, auto, auto a) { b.CallVoidMethodLong(a, "label", 1); },
         "label(J)V"},
        {"thrown by the method",
         [](auto& b, auto, auto a) {
             // Makes the Java method itself throw, unlike the cases above, which fail while the
             // member is looked up. The message must then carry the Java exception's class and
             // text too.
             mftest::SetStaticBoolean(kGameActivity, "refuseServices", true);
             b.CallObjectMethodString(a, "getSystemService", "vibrator", eng::kJavaObjectSignature);
         },
         "getSystemService: java.lang.IllegalStateException: service lookup refused"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Undoes what an earlier case set in Java, so the cases don't depend on their order. The
        // handles are taken after it for the same reason.
        mftest::CallStatic(kGameActivity, "reset");
        eng::JavaRef cls = bridge->FindClass(kGameActivity);
        eng::JavaRef activity = bridge->GetStaticObjectField(cls, "currentActivity", kActivityType);
        try {
            c.call(*bridge, cls, activity);
            // Notes the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            // Only a part is compared, as the wording around the member differs by case. The whole
            // text is printed on a mismatch.
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
        // This one stops the test: with an exception still pending, most further JNI calls are not
        // allowed, so the check below would mean nothing.
        ASSERT_FALSE(mftest::JvmEnv()->ExceptionCheck());
        // The bridge keeps working after the fault.
        EXPECT_FALSE(bridge->CallObjectMethod(activity, "label", "Ljava/lang/String;").IsNull());
    }
}

TEST_F(JniJavaBridgeTest, AnExceptionInAVoidCallIsReportedAndCleared) {
    eng::JavaRef vibrator = VibratorOf(Activity());
    // Set after the vibrator was fetched, so the fault can only come from the vibrate call.
    mftest::SetStaticBoolean(kVibrator, "failVibrate", true);
    try {
        bridge->CallVoidMethodLong(vibrator, "vibrate", 8);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // Compares the whole message: the receiver's class with dots, the method, then the Java
        // exception's class and text. The class is that of the actual object, although the method
        // that returned it is declared to return Object.
        EXPECT_STREQ(e.what(), "Java exception in org.mowforge.testing.RecordingVibrator.vibrate: "
                               "java.lang.IllegalStateException: vibrator busy");
    }
    EXPECT_FALSE(mftest::JvmEnv()->ExceptionCheck());
    bridge->CallVoidMethod(vibrator, "cancel");
    // The failed vibrate left no entry, and the later cancel shows that the handle still works
    // after the fault.
    EXPECT_EQ(mftest::StaticText(kVibrator, "calls"), "cancel();");
}

TEST_F(JniJavaBridgeTest, StringArgumentsKeepEveryCharacter) {
    // Has a two-byte and a four-byte character. JNI's own modified UTF-8 writes the latter as two
    // surrogates of three bytes each, so handing these bytes to NewStringUTF unchanged would not
    // give the same text.
    const std::string text = "vibr\xC3\xA4tor \xF0\x9F\x8C\xB1 a";
    // The zero is added as a std::string of length one, since a literal would end at it. A bridge
    // that passed the text on as a C string would lose "end".
    const std::string withZero = text + std::string(1, '\0') + "end";
    bridge->CallObjectMethodString(Activity(), "getSystemService", withZero, eng::kJavaObjectSignature);
    // Read as UTF-16 because StaticText throws on anything beyond ASCII. The last semicolon is the
    // separator added in Java and not part of the argument.
    EXPECT_EQ(mftest::StaticText16(kGameActivity, "serviceRequests"),
              std::u16string(u"vibr\u00E4tor \U0001F331 a") + u'\0' + u"end;");
}

TEST_F(JniJavaBridgeTest, MalformedTextIsRefusedBeforeReachingJava) {
    eng::JavaRef activity = Activity();
    // In order: a sequence cut short, an overlong form, an encoded surrogate, a code point above
    // U+10FFFF, and a byte that UTF-8 doesn't use.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
        // PrintToString escapes the bytes, so the trace stays readable although the text is not
        // valid UTF-8.
        SCOPED_TRACE(testing::PrintToString(std::string(bad)));
        EXPECT_THROW(
            bridge->CallObjectMethodString(activity, "getSystemService", bad, eng::kJavaObjectSignature),
            std::invalid_argument);
    }
    // Still empty after the whole loop, so the refusal came before the Java method ran and not
    // from it.
    EXPECT_EQ(mftest::StaticText(kGameActivity, "serviceRequests"), "");
    EXPECT_THROW(bridge->FindClass(""), std::invalid_argument);
    EXPECT_THROW(bridge->FindClass("org/mowforge/Game Activity"), std::invalid_argument);
    // The explicit length of 6 keeps the zero in the middle. Without it the name would be just
    // "lab", and the test would not cover embedded zeros.
    EXPECT_THROW(bridge->CallVoidMethod(activity, std::string("lab\0el", 6)), std::invalid_argument);
    // Reading a primitive as an object would be undefined in JNI.
    EXPECT_THROW(bridge->CallObjectMethod(activity, "hashCode", "I"), std::invalid_argument);
    // The field exists and really is a boolean, so the refusal is due to the signature alone and
    // not to a failed lookup.
    EXPECT_THROW(bridge->GetStaticObjectField(bridge->FindClass(kGameActivity), "refuseServices", "Z"),
                 std::invalid_argument);
}

TEST_F(JniJavaBridgeTest, RefusesNullForeignAndReleasedHandles) {
    eng::JavaRef activity = Activity();
    // An id this bridge has not handed out; the few handles made so far lie below it.
    eng::JavaRef foreign{activity.id + 8};
    EXPECT_THROW(bridge->CallVoidMethod(eng::JavaRef{}, "cancel"), std::invalid_argument);
    EXPECT_THROW(bridge->CallVoidMethod(foreign, "cancel"), std::invalid_argument);
    // An object handle is not a class.
    EXPECT_THROW(bridge->GetStaticObjectField(activity, "currentActivity", kActivityType),
                 std::invalid_argument);

    // Taken as a difference, because Activity() left its class handle live as well.
    std::size_t live = bridge->LiveHandles();
    bridge->Release(activity);
    EXPECT_EQ(bridge->LiveHandles(), live - 1);
    EXPECT_THROW(bridge->CallObjectMethod(activity, "label", "Ljava/lang/String;"), std::invalid_argument);
    // A second release is refused like any other use of a dead handle, while releasing a null
    // handle does nothing. Cleanup code can therefore release a handle it may not have obtained.
    EXPECT_THROW(bridge->Release(activity), std::invalid_argument);
    EXPECT_NO_THROW(bridge->Release(eng::JavaRef{}));
}

TEST(JniJavaBridgeConstruction, RefusesMissingEnvironmentAndWrongLoader) {
    EXPECT_THROW(eng::JniJavaBridge(nullptr), std::invalid_argument);
    JNIEnv* env = mftest::JvmEnv();
    // A valid Java object of the wrong class: it takes a type check to refuse it, a null check
    // would let it through.
    jstring notALoader = env->NewStringUTF("loader");
    EXPECT_THROW(eng::JniJavaBridge(env, notALoader), std::invalid_argument);
    // The constructor threw, so there is no bridge to clean up, and the local reference is still
    // the test's own to delete.
    env->DeleteLocalRef(notALoader);
}

} // namespace
