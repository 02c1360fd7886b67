// A scene object: a name, a tag, an active flag, a transform in the hierarchy and the behaviours
// attached to it. The scene owns every object; everyone else holds an ObjectRef.
#pragma once

#include "engine/core/ObjectId.h"
#include "engine/core/SmallObjectPool.h"
#include "engine/core/SmallVector.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Behaviour;
class Scene;

class Object : public PoolAllocated {
public:
    using BehaviourList = SmallVector<std::unique_ptr<Behaviour>>;

    Object(Scene& scene, ObjectId id, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return _id; }
    Scene& scene() const { return *_scene; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    const std::string& name() const { return *_name; }
    void SetName(std::string name);
    const std::string& tag() const { return *_tag; }
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return *_tag == tag; }

    /// Drawing and picking layer (0..31); cameras choose the layers they see by a mask.
    std::uint8_t layer() const { return _layer; }
    void SetLayer(std::uint8_t layer);

    /// The object's own active flag.
    bool activeSelf() const { return _activeSelf; }
    /// Active itself and all its ancestors.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Changes the own flag; behaviours below are enabled, disabled or woken as it takes effect.
    void SetActive(bool active);

    /// Marked for destruction at the end of the frame (still present until then).
    bool pendingDestroy() const { return _pendingDestroy; }

    // ---- Behaviours ----
    const BehaviourList& behaviours() const { return _behaviours; }

    /// Attaches a new behaviour of type T; it wakes at once if the object is active.
    template <typename T, typename... Args> T& AddComponent(Args&&... args);

    /// The first behaviour of type T on this object, or nullptr.
    template <typename T> T* GetComponent() const;
    template <typename T> void GetComponents(std::vector<T*>& out) const;
    /// The first behaviour of type T on this object or below it (depth first, in child order).
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every behaviour of type T on this object and below it, depth first in child order.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// The first behaviour of type T on this object or above it.
    template <typename T> T* GetComponentInParent() const;

    /// Attaches an already built behaviour (used by loaders and copies).
    Behaviour& AttachBehaviour(std::unique_ptr<Behaviour> behaviour);

private:
    friend class Scene;
    friend class Transform;

    // First, so that the transform and its object share an address: a transform needs no
    // pointer back to its object (a lawn has two million objects). The flags after it sit in
    // the padding at its end, which keeps an object 16 bytes smaller.
    [[no_unique_address]] Transform _transform;
    std::uint8_t _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _pendingDestroy = false;
    bool _live = false; ///< part of the running scene (false while a copy or a load is being built)
    Scene* _scene;
    ObjectId _id;
    const std::string* _name; ///< interned in the scene: copies of a template share one text
    const std::string* _tag;  ///< interned: objects share one copy of each tag text
    BehaviourList _behaviours;
};

// An object is standard-layout with its transform as first member, so the two are
// pointer-interconvertible and the cast is exact (Object.cpp checks both).
inline Object& Transform::object() const {
    return *reinterpret_cast<Object*>(const_cast<Transform*>(this));
}

} // namespace eng

#include "engine/core/Behaviour.h"

namespace eng {

template <typename T, typename... Args> T& Object::AddComponent(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *b;
    AttachBehaviour(std::move(b));
    return ref;
}

template <typename T> T* Object::GetComponent() const {
    for (const auto& b : _behaviours)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

template <typename T> void Object::GetComponents(std::vector<T*>& out) const {
    for (const auto& b : _behaviours)
        if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
}

template <typename T> T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : _transform.children())
        if (T* t = c->object().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T> void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(out);
    for (Transform* c : _transform.children())
        c->object().GetComponentsInChildren(out, includeInactive);
}

template <typename T> T* Object::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->parent())
        if (T* found = t->object().GetComponent<T>()) return found;
    return nullptr;
}

} // namespace eng
