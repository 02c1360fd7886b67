// The Android form of the Java bridge: every call goes through JNI on the main thread's JNIEnv.
// Handles are JNI global references held by the bridge until released or until it is destroyed,
// so they may be kept across frames; the local references JNI hands out never leave a call.
#pragma once

#include "engine/platform/java/JavaBridge.h"

#include <cstdint>
#include <jni.h>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class JniJavaBridge final : public JavaBridge {
public:
    /// Works through `env`, the JNI environment of the calling thread; `env` must outlive the
    /// bridge and the bridge is used on that thread only. With `classLoader` (e.g. the activity's
    /// class loader), classes are loaded through it, because on Android a thread started from native
    /// code sees only the system classes through JNI's own class lookup. Throws
    /// `std::invalid_argument` for a null `env`.
    explicit JniJavaBridge(JNIEnv* env, jobject classLoader = nullptr);
    /// Deletes every global reference the bridge still holds.
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    JavaRef FindClass(std::string_view className) override;
    JavaRef GetStaticObjectField(JavaRef cls, std::string_view name, std::string_view signature) override;
    JavaRef CallObjectMethod(JavaRef object, std::string_view name,
                             std::string_view resultSignature) override;
    JavaRef CallObjectMethodString(JavaRef object, std::string_view name, std::string_view argument,
                                   std::string_view resultSignature) override;
    void CallVoidMethod(JavaRef object, std::string_view name) override;
    void CallVoidMethodLong(JavaRef object, std::string_view name, std::int64_t argument) override;
    void Release(JavaRef ref) override;

    /// The global reference behind a live handle, for platform code that needs the raw object;
    /// it stays owned by the bridge. Throws `std::invalid_argument` for a null or foreign handle.
    jobject Resolve(JavaRef ref) const;
    /// Handles handed out and not yet released.
    std::size_t LiveHandles() const { return _live.size(); }

private:
    jobject Lookup(JavaRef ref, const char* parameter) const;
    JavaRef Keep(jobject local);
    jmethodID Method(jclass cls, const std::string& name, const std::string& signature);
    std::string TakeJavaException();
    std::string ClassName(jclass cls);
    [[noreturn]] void Fail(std::string message);
    void CheckCall(jclass cls, const std::string& name);

    JNIEnv* _env;
    jobject _classLoader = nullptr;
    jmethodID _loadClass = nullptr;
    jclass _classClass = nullptr;
    jmethodID _getName = nullptr;
    std::set<std::uintptr_t> _live;
};

} // namespace eng
