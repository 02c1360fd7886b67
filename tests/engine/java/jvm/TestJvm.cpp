/*
 * Starts a JVM inside the test process and gives tests short ways to read and change static Java
 * state through it. Every helper gets its environment from JvmEnv(), which creates the JVM on
 * first use, and then finds the class by name again, so no class reference is kept between calls.
 * A lookup that fails prints the Java exception and becomes a std::runtime_error. The environment
 * belongs to the thread that made the first call, so the helpers have to run on that thread.
 */
#include "tests/engine/java/jvm/TestJvm.h"

#include <stdexcept>
#include <vector>

// The JVM keeps its own allocations for the life of the process, which LeakSanitizer would report
// at exit in sanitizer builds; only leaks that pass through libjvm are let through.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n";
}

namespace mftest {
namespace {

JNIEnv* CreateJvm() {
    // Kept in a local because the option below points into its buffer, which has to stay valid
    // until JNI_CreateJavaVM returns.
    std::string classPath = std::string("-Djava.class.path=") + MOWFORGE_TEST_JAVA_CLASSES;
    JavaVMOption options[2] = {};
    options[0].optionString = classPath.data();
    // The cast is needed because JavaVMOption takes a char*, though the option text is only read.
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // An option the JVM doesn't know makes creation fail. Otherwise a dropped option could quietly
    // turn off the checks the tests count on.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) throw std::runtime_error("JNI_CreateJavaVM failed");
    // Never destroyed: DestroyJavaVM waits for every Java thread and a test process just exits.
    return static_cast<JNIEnv*>(env);
}

// Returns a local reference, which the caller deletes when done. On failure ExceptionDescribe
// prints the Java error and also clears it, so the C++ exception leaves with nothing pending in
// Java.
jclass Class(JNIEnv* env, const char* cls) {
    jclass found = env->FindClass(cls);
    if (!found) {
        env->ExceptionDescribe();
        throw std::runtime_error(std::string("test class not found: ") + cls);
    }
    return found;
}

// The id is not a reference and needs no release; it stays valid as long as the class is loaded.
// The signature must be the declared type exactly, or the lookup fails.
jfieldID StaticField(JNIEnv* env, jclass owner, const char* field, const char* signature) {
    jfieldID id = env->GetStaticFieldID(owner, field, signature);
    if (!id) {
        env->ExceptionDescribe();
        throw std::runtime_error(std::string("test field not found: ") + field);
    }
    return id;
}

} // namespace

JNIEnv* JvmEnv() {
    // Initialised once. If creation throws, the variable stays unset and the next call tries
    // again.
    static JNIEnv* env = CreateJvm();
    return env;
}

std::u16string StaticText16(const char* cls, const char* field) {
    JNIEnv* env = JvmEnv();
    jclass owner = Class(env, cls);
    auto text = static_cast<jstring>(
        env->GetStaticObjectField(owner, StaticField(env, owner, field, "Ljava/lang/String;")));
    // Stays empty when the field is null, so callers can't tell a null from an empty string.
    std::u16string result;
    if (text) {
        // Counts UTF-16 units and not characters: one beyond U+FFFF takes two.
        jsize length = env->GetStringLength(text);
        result.resize(static_cast<std::size_t>(length));
        std::vector<jchar> chars(static_cast<std::size_t>(length));
        // Copies by length into our own buffer, so zeros inside the text survive and there is
        // nothing to hand back to the JVM.
        env->GetStringRegion(text, 0, length, chars.data());
        for (std::size_t i = 0; i < chars.size(); ++i)
            result[i] = static_cast<char16_t>(chars[i]);
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(owner);
    return result;
}

std::string StaticText(const char* cls, const char* field) {
    std::string result;
    for (char16_t c : StaticText16(cls, field)) {
        // Throws instead of narrowing, as a cut-off unit could look like a valid ASCII character
        // and let a wrong comparison pass.
        if (c > 0x7F) throw std::runtime_error("StaticText: non-ASCII contents");
        result.push_back(static_cast<char>(c));
    }
    return result;
}

void SetStaticBoolean(const char* cls, const char* field, bool value) {
    JNIEnv* env = JvmEnv();
    jclass owner = Class(env, cls);
    env->SetStaticBooleanField(owner, StaticField(env, owner, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
    env->DeleteLocalRef(owner);
}

void SetStaticNull(const char* cls, const char* field, const char* signature) {
    JNIEnv* env = JvmEnv();
    jclass owner = Class(env, cls);
    // The lookup needs the field's declared type, even though the null stored has none.
    env->SetStaticObjectField(owner, StaticField(env, owner, field, signature), nullptr);
    env->DeleteLocalRef(owner);
}

void CallStatic(const char* cls, const char* method) {
    JNIEnv* env = JvmEnv();
    jclass owner = Class(env, cls);
    jmethodID id = env->GetStaticMethodID(owner, method, "()V");
    if (!id) {
        env->ExceptionDescribe();
        throw std::runtime_error(std::string("test method not found: ") + method);
    }
    env->CallStaticVoidMethod(owner, id);
    // A Java exception does not unwind C++ code: the call simply returns, so it has to be asked
    // for before any further JNI call.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        throw std::runtime_error(std::string("test method threw: ") + method);
    }
    env->DeleteLocalRef(owner);
}

// Returns a local reference that now belongs to the caller; only the class reference used to get
// it is deleted here.
jobject SystemClassLoader() {
    JNIEnv* env = JvmEnv();
    jclass loader = Class(env, "java/lang/ClassLoader");
    jmethodID get = env->GetStaticMethodID(loader, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    jobject result = env->CallStaticObjectMethod(loader, get);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        throw std::runtime_error("getSystemClassLoader threw");
    }
    env->DeleteLocalRef(loader);
    return result;
}

} // namespace mftest
