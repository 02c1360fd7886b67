// Behaviours: the units of game logic attached to scene objects. The runtime calls them at fixed
// moments: once when woken (Awake), when enabled and disabled, once before the first update
// (Start), once per frame (Update), and when destroyed. Inactive objects get no calls.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Refs.h"
#include "engine/core/SmallObjectPool.h"

#include <string>

namespace eng {

class Object;
class Transform;
class Scene;
class Runtime;
struct Time;

class Behaviour : public PoolAllocated {
public:
    Behaviour() = default;
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    Object& object() const { return *_object; }
    /// False for a free-standing behaviour that sits on no object (a renderer's own label).
    bool attached() const { return _object != nullptr; }
    Transform& transform() const;
    Scene& scene() const;
    const Time& time() const;

    /// The behaviour's own enabled flag.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Declares the designer fields (loading, copying and dumping all walk this list).
    virtual void Fields(FieldVisitor&) {}
    /// Checks the designer fields just loaded from a scene or template file, before the object
    /// wakes: values whose sign or size would break play. Throws std::invalid_argument naming the
    /// field; the loader adds the file and the object.
    virtual void CheckFields() const {}

    /// The registered type name (or the compiler's name when the type is not registered).
    std::string TypeName() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// Called once per frame while active and enabled. Behaviours that do not override it are
    /// dropped from the update list after the first call, so they cost nothing per frame.
    virtual void Update() { _updates = false; }
    /// Stops or resumes the calls to Update, for a behaviour that has nothing to do for a while
    /// (a finished effect); stopped behaviours cost nothing per frame.
    void SetUpdates(bool updates);
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class Object;

    Object* _object = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _started = false;
    bool _enableCalled = false; ///< OnEnable ran and OnDisable has not yet
    bool _updates = true;       ///< cleared when the base Update runs
    bool _destroyed = false;
    std::int32_t _updateSlot = -1;
    std::int32_t _startSlot = -1; ///< where it waits in the scene's start queue; -1 when it does not
    std::int32_t _typeSlot = -1;
};

template <typename T> bool Ref<T>::Assign(Behaviour* b) {
    if (b == nullptr) {
        Reset();
        return true;
    }
    T* typed = dynamic_cast<T*>(b);
    if (!typed) return false;
    AssignTyped(typed);
    return true;
}

template <typename T> void Ref<T>::AssignTyped(T* b) {
    if (b == nullptr) {
        Reset();
        return;
    }
    _object = ObjectRef(&b->object());
    _ptr = b;
}

} // namespace eng
