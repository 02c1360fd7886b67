// The Java bridge of desktop, browser and the simulator: no Java behind it. It writes down every
// call with its arguments and answers with fresh dummy handles, so code that reaches for the
// Android side runs everywhere and tests can check exactly what it asked of Java.
#pragma once

#include "engine/platform/java/JavaBridge.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace eng {

/// Which bridge operation a recorded call was.
enum class JavaCallKind {
    FindClass,
    GetStaticObjectField,
    CallObjectMethod,
    CallObjectMethodString,
    CallVoidMethod,
    CallVoidMethodLong,
    Release,
};

/// The Java argument of a recorded call: none, a string or a 64-bit integer.
using JavaCallArgument = std::variant<std::monostate, std::string, std::int64_t>;

/// One call as the bridge received it.
struct JavaCall {
    JavaCallKind kind = JavaCallKind::FindClass;
    /// The class or object the call was made on (null for FindClass).
    JavaRef target;
    /// The class, field or method name.
    std::string name;
    /// The field type or declared result type; empty where the operation has none.
    std::string signature;
    JavaCallArgument argument;

    friend bool operator==(const JavaCall&, const JavaCall&) = default;
};

class RecordingJavaBridge final : public JavaBridge {
public:
    JavaRef FindClass(std::string_view className) override;
    JavaRef GetStaticObjectField(JavaRef cls, std::string_view name, std::string_view signature) override;
    JavaRef CallObjectMethod(JavaRef object, std::string_view name,
                             std::string_view resultSignature) override;
    JavaRef CallObjectMethodString(JavaRef object, std::string_view name, std::string_view argument,
                                   std::string_view resultSignature) override;
    void CallVoidMethod(JavaRef object, std::string_view name) override;
    void CallVoidMethodLong(JavaRef object, std::string_view name, std::int64_t argument) override;
    void Release(JavaRef ref) override;

    /// Every call so far, oldest first (calls refused for a bad handle are not recorded).
    const std::vector<JavaCall>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

    /// From now on a call of that class, field or method name is recorded and then raises
    /// `std::runtime_error` with `message`, as a missing member or a Java exception would.
    void FailOn(std::string_view name, std::string_view message);
    /// From now on a field read or object call of that name answers a Java null.
    void AnswerNullFor(std::string_view name);
    /// Drops every failure and null answer set up so far.
    void ClearScript();

    /// Handles handed out and not yet released.
    std::size_t LiveHandles() const { return _live.size(); }

private:
    void CheckTarget(JavaRef ref, const char* parameter) const;
    void Record(JavaCall call);
    JavaRef Answer(std::string_view name);

    std::vector<JavaCall> _calls;
    std::set<std::uintptr_t> _live;
    std::uintptr_t _nextId = 1;
    std::map<std::string, std::string, std::less<>> _failures;
    std::set<std::string, std::less<>> _nullAnswers;
};

} // namespace eng
