// References to scene objects and behaviours that become empty when their target is destroyed.
#pragma once

#include <string>
#include <typeindex>

#include "engine/core/ObjectId.h"

namespace eng {

class Object;
class Scene;
class Behaviour;

/// A reference to a scene object; empty when absent or destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Object* object); // NOLINT: a live object converts to a reference to it
    ObjectRef(const Object& object) : ObjectRef(const_cast<Object*>(&object)) {}

    /// The object, or nullptr when absent or destroyed.
    Object* Get() const;
    Object* operator->() const { return Get(); }
    Object& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return _scene == o._scene && _id == o._id; }

    ObjectId id() const { return _id; }
    Scene* scene() const { return _scene; }

private:
    Scene* _scene = nullptr;
    ObjectId _id;
};

/// Untyped base of behaviour references, so the field machinery can handle every `Ref<T>`.
class BehaviourRefBase {
public:
    virtual ~BehaviourRefBase() = default;
    /// The referenced behaviour, or nullptr when absent or its object is destroyed.
    Behaviour* GetBase() const;
    /// Points at `b` if it has the reference's type; returns whether it did.
    virtual bool Assign(Behaviour* b) = 0;
    /// Name of the referenced type, for error messages.
    virtual std::string TypeName() const = 0;
    void Reset() {
        _object = ObjectRef();
        _ptr = nullptr;
    }

protected:
    ObjectRef _object;
    Behaviour* _ptr = nullptr;
};

/// A reference to a behaviour of type T; empty when absent or its object is destroyed.
template <typename T>
class Ref final : public BehaviourRefBase {
public:
    Ref() = default;
    Ref(T* b) { AssignTyped(b); } // NOLINT: a behaviour converts to a reference to it
    Ref(const Ref& o) : BehaviourRefBase(o) {}
    Ref& operator=(const Ref& o) {
        BehaviourRefBase::operator=(o);
        return *this;
    }

    T* Get() const { return static_cast<T*>(GetBase()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool Assign(Behaviour* b) override;
    std::string TypeName() const override { return typeid(T).name(); }

private:
    void AssignTyped(T* b); ///< no type check needed
};

} // namespace eng
