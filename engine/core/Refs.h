// References to scene objects and behaviours that become empty when their target is destroyed.
#pragma once

#include "engine/core/ObjectId.h"

#include <memory>
#include <string>
#include <typeindex>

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

/// What every behaviour reference holds: the object and the behaviour on it. Plain data, a
/// million of them in a lawn; field visitors see references through `BehaviourRefBase`.
class BehaviourRefData {
public:
    /// The referenced behaviour, or nullptr when absent or its object is destroyed.
    Behaviour* GetBase() const;
    void Reset() {
        _object = ObjectRef();
        _ptr = nullptr;
    }

protected:
    ObjectRef _object;
    Behaviour* _ptr = nullptr;
};

/// A reference to a behaviour of type T; empty when absent or its object is destroyed.
template <typename T> class Ref final : public BehaviourRefData {
public:
    Ref() = default;
    Ref(T* b) { AssignTyped(b); } // NOLINT: a behaviour converts to a reference to it

    T* Get() const { return static_cast<T*>(GetBase()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// Points at `b` if it has the reference's type (nullptr empties it); returns whether it did.
    bool Assign(Behaviour* b);
    /// Name of the referenced type, for error messages.
    static std::string TypeName() { return typeid(T).name(); }

private:
    void AssignTyped(T* b); ///< no type check needed
};

/// A behaviour reference as the field machinery sees it: any `Ref<T>`, with its type. Visitors
/// get one for the length of a visit; `Clone` keeps one for later (a loader resolving paths).
class BehaviourRefBase {
public:
    virtual ~BehaviourRefBase() = default;
    virtual Behaviour* GetBase() const = 0;
    /// Points at `b` if it has the reference's type; returns whether it did.
    virtual bool Assign(Behaviour* b) = 0;
    /// Name of the referenced type, for error messages.
    virtual std::string TypeName() const = 0;
    void Reset() { Assign(nullptr); }
    /// Another view of the same reference.
    virtual std::unique_ptr<BehaviourRefBase> Clone() const = 0;
};

template <typename T> class RefField final : public BehaviourRefBase {
public:
    explicit RefField(Ref<T>& ref) : _ref(&ref) {}
    Behaviour* GetBase() const override { return _ref->GetBase(); }
    bool Assign(Behaviour* b) override { return _ref->Assign(b); }
    std::string TypeName() const override { return Ref<T>::TypeName(); }
    std::unique_ptr<BehaviourRefBase> Clone() const override { return std::make_unique<RefField>(*_ref); }

private:
    Ref<T>* _ref;
};

} // namespace eng
