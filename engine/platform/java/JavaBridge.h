// The engine's bridge to Android's Java layer: the few calls game code makes into Java, behind
// handles that hide every JNI type. On Android it is backed by JNI (JniJavaBridge); desktop, browser
// and the simulator use RecordingJavaBridge, so the code above the bridge runs and is tested anywhere.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

/// An opaque handle of a Java class or object. It belongs to the bridge that returned it and stays
/// valid until that bridge releases it or is destroyed. Zero is the Java null.
struct JavaRef {
    std::uintptr_t id = 0;

    /// Whether the handle stands for a Java null.
    bool IsNull() const { return id == 0; }
    friend bool operator==(JavaRef, JavaRef) = default;
};

/// JNI type signature of java.lang.Object, the declared result of most object-returning methods.
inline constexpr std::string_view kJavaObjectSignature = "Ljava/lang/Object;";

/// Calls into Java on the main thread. Names of classes, fields and methods are printable ASCII.
/// Faults of the Java side (a class, field or method that is missing, an exception thrown by the
/// called method) come back as `std::runtime_error` naming the class and member, with the Java
/// exception already cleared. A null or foreign handle where an object is needed raises
/// `std::invalid_argument` naming the parameter.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    /// The class of that binary name, slash or dot separated ("org/mowforge/GameActivity").
    virtual JavaRef FindClass(std::string_view className) = 0;

    /// The value of the static object field `name` of `cls`; `signature` is the field's JNI type
    /// ("Landroid/app/Activity;"). A Java null comes back as a null handle.
    virtual JavaRef GetStaticObjectField(JavaRef cls, std::string_view name, std::string_view signature) = 0;

    /// Calls the method `name()` on `object`; `resultSignature` is its declared JNI result type.
    /// A Java null comes back as a null handle.
    virtual JavaRef CallObjectMethod(JavaRef object, std::string_view name,
                                     std::string_view resultSignature) = 0;

    /// Calls the method `name(String)` on `object` with `argument` (UTF-8) as a Java string.
    /// A Java null comes back as a null handle.
    virtual JavaRef CallObjectMethodString(JavaRef object, std::string_view name, std::string_view argument,
                                           std::string_view resultSignature) = 0;

    /// Calls the method `void name()` on `object`.
    virtual void CallVoidMethod(JavaRef object, std::string_view name) = 0;

    /// Calls the method `void name(long)` on `object` with a Java 64-bit integer.
    virtual void CallVoidMethodLong(JavaRef object, std::string_view name, std::int64_t argument) = 0;

    /// Lets go of a handle this bridge returned; a null handle is ignored, a foreign or already
    /// released one raises `std::invalid_argument`.
    virtual void Release(JavaRef ref) = 0;
};

} // namespace eng
