/*
 * Imitates Java by logging calls and inventing handles. A call on a target first has its handle
 * checked, then goes through Record, which logs it and may throw a scripted failure, and where a
 * result is due ends in Answer, which gives a null or a new live handle. Scripted failures and
 * null answers are looked up by name alone, whatever the target or kind of call.
 */
#include "engine/platform/java/RecordingJavaBridge.h"

#include <stdexcept>

namespace eng {

void RecordingJavaBridge::CheckTarget(JavaRef ref, const char* parameter) const {
    // Refuse the same handles the JNI form refuses, so a fault shows up on the desktop too.
    if (ref.IsNull()) throw std::invalid_argument(std::string(parameter) + ": null Java handle");
    if (!_live.contains(ref.id))
        throw std::invalid_argument(std::string(parameter) + ": not a live handle of this bridge");
}

void RecordingJavaBridge::Record(JavaCall call) {
    // Copied first because the move below empties the call. Logging comes before the throw, so a
    // failing call still shows in Calls().
    std::string name = call.name;
    _calls.push_back(std::move(call));
    if (auto failure = _failures.find(name); failure != _failures.end())
        throw std::runtime_error(failure->second);
}

JavaRef RecordingJavaBridge::Answer(std::string_view name) {
    if (_nullAnswers.contains(name)) return JavaRef{};
    // Ids start at 1 and are not reused, so a new handle is never the null one and a released
    // handle stays recognisably dead.
    JavaRef ref{_nextId++};
    _live.insert(ref.id);
    return ref;
}

JavaRef RecordingJavaBridge::FindClass(std::string_view className) {
    // The name is taken as written: a script for "a/B" does not match a lookup of "a.B".
    Record({JavaCallKind::FindClass, JavaRef{}, std::string(className), {}, {}});
    return Answer(className);
}

JavaRef RecordingJavaBridge::GetStaticObjectField(JavaRef cls, std::string_view name,
                                                  std::string_view signature) {
    CheckTarget(cls, "cls");
    Record({JavaCallKind::GetStaticObjectField, cls, std::string(name), std::string(signature), {}});
    return Answer(name);
}

JavaRef RecordingJavaBridge::CallObjectMethod(JavaRef object, std::string_view name,
                                              std::string_view resultSignature) {
    CheckTarget(object, "object");
    Record({JavaCallKind::CallObjectMethod, object, std::string(name), std::string(resultSignature), {}});
    return Answer(name);
}

JavaRef RecordingJavaBridge::CallObjectMethodString(JavaRef object, std::string_view name,
                                                    std::string_view argument,
                                                    std::string_view resultSignature) {
    CheckTarget(object, "object");
    Record({JavaCallKind::CallObjectMethodString, object, std::string(name), std::string(resultSignature),
            std::string(argument)});
    return Answer(name);
}

void RecordingJavaBridge::CallVoidMethod(JavaRef object, std::string_view name) {
    CheckTarget(object, "object");
    Record({JavaCallKind::CallVoidMethod, object, std::string(name), {}, {}});
}

void RecordingJavaBridge::CallVoidMethodLong(JavaRef object, std::string_view name, std::int64_t argument) {
    CheckTarget(object, "object");
    Record({JavaCallKind::CallVoidMethodLong, object, std::string(name), {}, argument});
}

// Bypasses Record, so FailOn has no effect here, and only a release that succeeded is logged.
void RecordingJavaBridge::Release(JavaRef ref) {
    if (ref.IsNull()) return;
    CheckTarget(ref, "ref");
    _live.erase(ref.id);
    _calls.push_back({JavaCallKind::Release, ref, {}, {}, {}});
}

void RecordingJavaBridge::FailOn(std::string_view name, std::string_view message) {
    // A second message for the same name replaces the first. Failure wins over a null answer,
    // since Record runs before Answer.
    _failures.insert_or_assign(std::string(name), std::string(message));
}

void RecordingJavaBridge::AnswerNullFor(std::string_view name) {
    _nullAnswers.emplace(name);
}

// The call log and the live handles stay.
void RecordingJavaBridge::ClearScript() {
    _failures.clear();
    _nullAnswers.clear();
}

} // namespace eng
