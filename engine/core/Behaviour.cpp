/*
 * Reaches the scene, its clock and the type registry through the owning object, and keeps the
 * scene's list of updating behaviours in step with the behaviour's flags.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <cstdlib>
#include <cxxabi.h>

namespace eng {

Transform& Behaviour::transform() const {
    return _object->transform();
}
Scene& Behaviour::scene() const {
    return _object->scene();
}
const Time& Behaviour::time() const {
    return _object->scene().runtime().time();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_object) _object->scene().OnBehaviourEnabledChanged(*this);
}

// The flag is stored even when there is no object yet. Resuming joins the update list only once
// started and enabled; before that only the flag changes.
void Behaviour::SetUpdates(bool updates) {
    if (_updates == updates) return;
    _updates = updates;
    if (!_object) return;
    if (!updates) {
        _object->scene().RemoveUpdating(*this);
    } else if (_started && _enableCalled && !_destroyed) {
        _object->scene().AddUpdating(*this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return _enabled && _object && _object->activeInHierarchy();
}

std::string Behaviour::TypeName() const {
    if (_object) {
        if (const std::string* n = _object->scene().runtime().types().NameOf(*this)) return *n;
    }
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which also accepts the
    // null of a failed call.
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*this).name();
    std::free(demangled);
    return name;
}

} // namespace eng
