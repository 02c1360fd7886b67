// The one JVM of a test process (a process can only ever create one), started on first use with
// the compiled Java stand-ins on its class path and -Xcheck:jni, so JNI misuse fails the run.
// Plus small JNI helpers the tests use to set up and read the stand-ins' static fields.
#pragma once

#include <jni.h>
#include <string>

namespace mftest {

/// JNI environment of the test thread; the JVM is created on the first call and lives until exit.
JNIEnv* JvmEnv();

/// A static String field of `cls` (JNI name) as UTF-16; fails the test when it cannot be read.
std::u16string StaticText16(const char* cls, const char* field);
/// A static String field of `cls` (JNI name), for ASCII contents.
std::string StaticText(const char* cls, const char* field);
/// Sets a static boolean field of `cls`.
void SetStaticBoolean(const char* cls, const char* field, bool value);
/// Sets a static object field of `cls` with JNI type `signature` to null.
void SetStaticNull(const char* cls, const char* field, const char* signature);
/// Calls the static method `void method()` of `cls`.
void CallStatic(const char* cls, const char* method);
/// The system class loader.
jobject SystemClassLoader();

} // namespace mftest
