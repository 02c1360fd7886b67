/*
 * Carries bridge calls to the VM through one JNIEnv, which JNI ties to its thread, so the bridge
 * must be used and destroyed there. A handle's id is the address value of a JNI global reference,
 * and _live holds the ids this bridge owns. A call checks its handle and names first, then looks
 * up the member, calls it, turns a pending Java exception into a C++ one and passes an object
 * result to Keep, which makes it a handle. Local references are held by LocalRef, so they are
 * freed when an exception leaves the method too.
 */
#include "engine/platform/java/jni/JniJavaBridge.h"

#include <stdexcept>
#include <vector>

namespace eng {
namespace {

// Deletes a JNI local reference at the end of a scope, so a long-running native frame (the game's
// main loop never returns to Java) does not fill the local reference table.
class LocalRef {
public:
    // Takes ownership of the reference; a null one is allowed and is not deleted.
    LocalRef(JNIEnv* env, jobject ref) : _env(env), _ref(ref) {}
    ~LocalRef() {
        if (_ref) _env->DeleteLocalRef(_ref);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    jobject Get() const { return _ref; }
    /// Hands the reference over to the caller, who deletes it.
    jobject Take() {
        jobject ref = _ref;
        _ref = nullptr;
        return ref;
    }

private:
    JNIEnv* _env;
    jobject _ref;
};

// JNI reads names as modified UTF-8 and aborts on malformed input; every name and signature the
// engine passes is ASCII, so anything else is refused before it reaches the VM.
std::string CheckedName(std::string_view text, const char* parameter) {
    if (text.empty()) throw std::invalid_argument(std::string(parameter) + ": empty");
    for (char c : text) {
        // Space (0x20) is refused too. Bytes from 0x80 up fail either way: as a signed char they
        // are negative and below 0x21, as an unsigned one they are above 0x7E.
        if (c < 0x21 || c > 0x7E)
            throw std::invalid_argument(std::string(parameter) + ": only printable ASCII is allowed");
    }
    return std::string(text);
}

// Reading a primitive field or result as an object is undefined in JNI, so only reference types
// ("Lpkg/Name;" or an array "[...") are let through where an object is expected.
std::string CheckedObjectType(std::string_view signature, const char* parameter) {
    std::string type = CheckedName(signature, parameter);
    // Only the outer form is tested: "I" and "L;" are refused, "[I" passes because a Java array is
    // an object. A wrong name inside shows up later as a failed lookup.
    bool isClass = type.size() > 2 && type.front() == 'L' && type.back() == ';';
    bool isArray = type.size() > 1 && type.front() == '[';
    if (!isClass && !isArray)
        throw std::invalid_argument(std::string(parameter) + ": not a Java reference type");
    return type;
}

// Java strings are UTF-16. Going through NewString (not NewStringUTF) keeps characters outside the
// BMP and embedded zeros intact; malformed UTF-8 is refused instead of handed to the VM.
std::vector<jchar> Utf16FromUtf8(std::string_view text, const char* parameter) {
    std::vector<jchar> out;
    // Enough for any input, as UTF-16 never needs more units than UTF-8 has bytes.
    out.reserve(text.size());
    auto bad = [parameter] { return std::invalid_argument(std::string(parameter) + ": not valid UTF-8"); };
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the sequence length. Zero marks a byte that cannot
        // start one, such as a stray continuation byte (0x80 to 0xBF).
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // The length test keeps the loop below from reading past the end when the text stops in
        // the middle of a character.
        if (length == 0 || i + length > text.size()) throw bad();
        std::uint32_t code = length == 1   ? lead
                             : length == 2 ? (lead & 0x1Fu)
                             : length == 3 ? (lead & 0x0Fu)
                                           : (lead & 0x07u);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) throw bad();
            // Each continuation byte adds six bits. For E2 82 AC the lead leaves 0x2, then 0x82,
            // then 0x20AC, the euro sign.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Smallest code point that needs each length, indexed by length. It refuses overlong
        // forms: C0 80 decodes to 0, below the 0x80 required of two bytes. Surrogates and values
        // above 0x10FFFF are no valid characters either.
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) throw bad();
        if (code >= 0x10000) {
            // Splits a code point above the BMP into a surrogate pair. 0x1F600 becomes 0xF600; its
            // upper ten bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
            code -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(code));
        }
        i += length;
    }
    return out;
}

// ClassLoader.loadClass expects dots between packages.
std::string Dotted(std::string name) {
    for (char& c : name) {
        if (c == '/') c = '.';
    }
    return name;
}

// JNI's own FindClass expects slashes.
std::string Slashed(std::string name) {
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name;
}

} // namespace

// Without a class loader, classes are found through JNI's FindClass, which on a natively attached
// Android thread does not see the app's own classes; a loader passed here solves that. The
// destructor does not run when a constructor throws, so the failure paths after _classClass is set
// delete that reference by hand.
JniJavaBridge::JniJavaBridge(JNIEnv* env, jobject classLoader) : _env(env) {
    if (!env) throw std::invalid_argument("env: null JNIEnv");
    LocalRef classClass(_env, _env->FindClass("java/lang/Class"));
    if (!classClass.Get()) Fail("Java class not found: java/lang/Class");
    _getName = _env->GetMethodID(static_cast<jclass>(classClass.Get()), "getName", "()Ljava/lang/String;");
    if (!_getName) Fail("Java method not found: java.lang.Class.getName()Ljava/lang/String;");
    // The local reference ends with this scope, while the class is needed for as long as the
    // bridge lives.
    _classClass = static_cast<jclass>(_env->NewGlobalRef(classClass.Get()));
    if (!_classClass) throw std::runtime_error("JNI: out of global references");

    if (classLoader) {
        LocalRef loaderClass(_env, _env->FindClass("java/lang/ClassLoader"));
        if (!loaderClass.Get()) {
            _env->DeleteGlobalRef(_classClass);
            Fail("Java class not found: java/lang/ClassLoader");
        }
        // The id of loadClass may only be used on a ClassLoader; calling it on another object is
        // undefined in JNI.
        if (!_env->IsInstanceOf(classLoader, static_cast<jclass>(loaderClass.Get()))) {
            _env->DeleteGlobalRef(_classClass);
            throw std::invalid_argument("classLoader: not a java.lang.ClassLoader");
        }
        _loadClass = _env->GetMethodID(static_cast<jclass>(loaderClass.Get()), "loadClass",
                                       "(Ljava/lang/String;)Ljava/lang/Class;");
        _classLoader = _loadClass ? _env->NewGlobalRef(classLoader) : nullptr;
        if (!_classLoader) {
            _env->DeleteGlobalRef(_classClass);
            Fail("Java method not found: "
                 "java.lang.ClassLoader.loadClass(Ljava/lang/String;)Ljava/lang/Class;");
        }
    }
}

JniJavaBridge::~JniJavaBridge() {
    // Handles that were not released are freed here, so a JavaRef must not be used after its
    // bridge is gone.
    for (std::uintptr_t id : _live)
        _env->DeleteGlobalRef(reinterpret_cast<jobject>(id));
    if (_classLoader) _env->DeleteGlobalRef(_classLoader);
    _env->DeleteGlobalRef(_classClass);
}

// Returns the text of the pending exception and leaves none pending; an empty result means there
// was none. The throwable has to be fetched before clearing, and cleared before the calls below,
// since JNI forbids most calls while an exception is pending.
std::string JniJavaBridge::TakeJavaException() {
    if (!_env->ExceptionCheck()) return {};
    LocalRef thrown(_env, _env->ExceptionOccurred());
    _env->ExceptionClear();
    // toString gives "class: message"; if even that fails, say so rather than lose the fault.
    LocalRef cls(_env, _env->GetObjectClass(thrown.Get()));
    jmethodID toString =
        _env->GetMethodID(static_cast<jclass>(cls.Get()), "toString", "()Ljava/lang/String;");
    if (!toString) {
        _env->ExceptionClear();
        return "a Java exception";
    }
    LocalRef text(_env, _env->CallObjectMethod(thrown.Get(), toString));
    // toString is Java code and may itself throw or return null.
    if (_env->ExceptionCheck() || !text.Get()) {
        _env->ExceptionClear();
        return "a Java exception";
    }
    const char* chars = _env->GetStringUTFChars(static_cast<jstring>(text.Get()), nullptr);
    if (!chars) {
        _env->ExceptionClear();
        return "a Java exception";
    }
    std::string result(chars);
    _env->ReleaseStringUTFChars(static_cast<jstring>(text.Get()), chars);
    return result;
}

// Used for error messages, so it gives a placeholder instead of failing. No exception may be
// pending on entry, which is why callers run TakeJavaException first.
std::string JniJavaBridge::ClassName(jclass cls) {
    LocalRef name(_env, _env->CallObjectMethod(cls, _getName));
    if (_env->ExceptionCheck() || !name.Get()) {
        _env->ExceptionClear();
        return "<unknown class>";
    }
    const char* chars = _env->GetStringUTFChars(static_cast<jstring>(name.Get()), nullptr);
    if (!chars) {
        _env->ExceptionClear();
        return "<unknown class>";
    }
    std::string result(chars);
    _env->ReleaseStringUTFChars(static_cast<jstring>(name.Get()), chars);
    return result;
}

// Never returns, and callers rely on that: they go on to use the class or string whose absence
// they report.
void JniJavaBridge::Fail(std::string message) {
    // The pending exception (if any) must be cleared before any further JNI call, and its text is
    // the most useful part of the report.
    std::string cause = TakeJavaException();
    if (!cause.empty()) message += " (" + cause + ")";
    throw std::runtime_error(message);
}

// Must follow directly after a call into Java. If load() of a class a.B throws an
// IllegalStateException with the text "busy", the message reads "Java exception in a.B.load:
// java.lang.IllegalStateException: busy".
void JniJavaBridge::CheckCall(jclass cls, const std::string& name) {
    if (!_env->ExceptionCheck()) return;
    std::string cause = TakeJavaException();
    throw std::runtime_error("Java exception in " + ClassName(cls) + "." + name + ": " + cause);
}

jobject JniJavaBridge::Lookup(JavaRef ref, const char* parameter) const {
    if (ref.IsNull()) throw std::invalid_argument(std::string(parameter) + ": null Java handle");
    // The id is turned into a pointer only after it is found in _live, as the VM may crash on a
    // stale or invented reference.
    if (!_live.contains(ref.id))
        throw std::invalid_argument(std::string(parameter) + ": not a live handle of this bridge");
    return reinterpret_cast<jobject>(ref.id);
}

// The result is still owned by the bridge: the caller must not delete it, and it is good only
// until the handle is released.
jobject JniJavaBridge::Resolve(JavaRef ref) const {
    return Lookup(ref, "ref");
}

// Consumes the local reference on every path, including the throwing ones, so callers hand it over
// with Take() and must not delete it themselves. A null becomes the null handle and is not entered
// in _live.
JavaRef JniJavaBridge::Keep(jobject local) {
    LocalRef owned(_env, local);
    if (!local) return JavaRef{};
    jobject global = _env->NewGlobalRef(local);
    if (!global) throw std::runtime_error("JNI: out of global references");
    auto id = reinterpret_cast<std::uintptr_t>(global);
    // The insertion can run out of memory; the global reference would then have no owner, so it is
    // deleted before the exception goes on.
    try {
        _live.insert(id);
    } catch (...) {
        _env->DeleteGlobalRef(global);
        throw;
    }
    return JavaRef{id};
}

// JNI also finds inherited methods and matches the whole signature with its result type, so a
// method declared to return a String is not found under the Object signature.
jmethodID JniJavaBridge::Method(jclass cls, const std::string& name, const std::string& signature) {
    jmethodID method = _env->GetMethodID(cls, name.c_str(), signature.c_str());
    if (!method) {
        std::string cause = TakeJavaException();
        throw std::runtime_error("Java method not found: " + ClassName(cls) + "." + name + signature +
                                 (cause.empty() ? "" : " (" + cause + ")"));
    }
    return method;
}

JavaRef JniJavaBridge::FindClass(std::string_view className) {
    // Both spellings are brought to slashes first, so lookup and error messages are the same for
    // "a.B" and "a/B".
    std::string name = Slashed(CheckedName(className, "className"));
    if (!_classLoader) {
        jclass cls = _env->FindClass(name.c_str());
        if (!cls || _env->ExceptionCheck()) {
            if (cls) _env->DeleteLocalRef(cls);
            Fail("Java class not found: " + name);
        }
        return Keep(cls);
    }
    std::string dotted = Dotted(name);
    LocalRef text(_env, _env->NewStringUTF(dotted.c_str()));
    if (!text.Get()) Fail("Java class not found: " + name);
    LocalRef cls(_env, _env->CallObjectMethod(_classLoader, _loadClass, text.Get()));
    if (!cls.Get() || _env->ExceptionCheck()) Fail("Java class not found: " + name);
    // Take() empties the guard; otherwise both it and Keep would delete the same local reference.
    return Keep(cls.Take());
}

JavaRef JniJavaBridge::GetStaticObjectField(JavaRef cls, std::string_view name, std::string_view signature) {
    jobject target = Lookup(cls, "cls");
    std::string field = CheckedName(name, "name");
    std::string type = CheckedObjectType(signature, "signature");
    // JNI would read a plain object as a class and crash, so check what the handle really is.
    if (!_env->IsInstanceOf(target, _classClass))
        throw std::invalid_argument("cls: handle is not a Java class");
    auto owner = static_cast<jclass>(target);
    // This lookup initialises the class if needed, so the cause reported below can also be an
    // exception from its static initialiser.
    jfieldID id = _env->GetStaticFieldID(owner, field.c_str(), type.c_str());
    if (!id) {
        std::string cause = TakeJavaException();
        throw std::runtime_error("Java static field not found: " + ClassName(owner) + "." + field + " " +
                                 type + (cause.empty() ? "" : " (" + cause + ")"));
    }
    jobject value = _env->GetStaticObjectField(owner, id);
    // Guarded before the check, because CheckCall may throw and the value would then stay in the
    // local table.
    LocalRef guard(_env, value);
    CheckCall(owner, field);
    return Keep(guard.Take());
}

JavaRef JniJavaBridge::CallObjectMethod(JavaRef object, std::string_view name,
                                        std::string_view resultSignature) {
    jobject target = Lookup(object, "object");
    std::string method = CheckedName(name, "name");
    std::string signature = "()" + CheckedObjectType(resultSignature, "resultSignature");
    // The method is looked up on the object's runtime class, so it need not be declared in the
    // type under which the handle was obtained.
    LocalRef cls(_env, _env->GetObjectClass(target));
    jmethodID id = Method(static_cast<jclass>(cls.Get()), method, signature);
    LocalRef result(_env, _env->CallObjectMethodA(target, id, nullptr));
    CheckCall(static_cast<jclass>(cls.Get()), method);
    return Keep(result.Take());
}

JavaRef JniJavaBridge::CallObjectMethodString(JavaRef object, std::string_view name,
                                              std::string_view argument, std::string_view resultSignature) {
    jobject target = Lookup(object, "object");
    std::string method = CheckedName(name, "name");
    std::string signature = "(Ljava/lang/String;)" + CheckedObjectType(resultSignature, "resultSignature");
    // Converted before the method is looked up, so a malformed argument is refused without any
    // call into Java.
    std::vector<jchar> chars = Utf16FromUtf8(argument, "argument");
    LocalRef cls(_env, _env->GetObjectClass(target));
    jmethodID id = Method(static_cast<jclass>(cls.Get()), method, signature);
    LocalRef text(_env, _env->NewString(chars.data(), static_cast<jsize>(chars.size())));
    if (!text.Get()) Fail("JNI: could not make the string argument of " + method);
    jvalue args[1];
    // A jvalue is a union without a type tag: the member set here has to agree with the String
    // parameter in the signature.
    args[0].l = text.Get();
    LocalRef result(_env, _env->CallObjectMethodA(target, id, args));
    CheckCall(static_cast<jclass>(cls.Get()), method);
    return Keep(result.Take());
}

void JniJavaBridge::CallVoidMethod(JavaRef object, std::string_view name) {
    jobject target = Lookup(object, "object");
    std::string method = CheckedName(name, "name");
    LocalRef cls(_env, _env->GetObjectClass(target));
    jmethodID id = Method(static_cast<jclass>(cls.Get()), method, "()V");
    // A void method yields no reference to keep, but it can throw, so the check is still needed.
    _env->CallVoidMethodA(target, id, nullptr);
    CheckCall(static_cast<jclass>(cls.Get()), method);
}

void JniJavaBridge::CallVoidMethodLong(JavaRef object, std::string_view name, std::int64_t argument) {
    jobject target = Lookup(object, "object");
    std::string method = CheckedName(name, "name");
    LocalRef cls(_env, _env->GetObjectClass(target));
    jmethodID id = Method(static_cast<jclass>(cls.Get()), method, "(J)V");
    jvalue args[1];
    // The j member holds a 64-bit integer, matching "(J)V". A Java method taking an int is not
    // found under this signature.
    args[0].j = static_cast<jlong>(argument);
    _env->CallVoidMethodA(target, id, args);
    CheckCall(static_cast<jclass>(cls.Get()), method);
}

void JniJavaBridge::Release(JavaRef ref) {
    if (ref.IsNull()) return;
    jobject global = Lookup(ref, "ref");
    // The id must leave _live along with the reference: a second Release is then refused, and the
    // destructor does not delete the reference again.
    _live.erase(ref.id);
    _env->DeleteGlobalRef(global);
}

} // namespace eng
