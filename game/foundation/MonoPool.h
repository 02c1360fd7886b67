// A pool of scene objects copied from templates: owners hand copies back with `Push` instead of
// destroying them, and the next `Allocate` of the same template takes a parked copy. Copies are
// filed by name; parked copies stay active and are moved far below the scene. The pool's state
// belongs to the runtime of the objects' scene, so it never outlives that scene.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Refs.h"
#include "engine/math/Math.h"

#include <map>
#include <stack>
#include <string>
#include <unordered_map>

namespace game {

class MonoPool {
public:
    MonoPool() = delete;

    /// A parked copy of `prefab` (returned where and as it was parked) or a new copy under `father`
    /// (the pool's root when null), named after the template's key. The caller owns it until Push.
    static eng::Object& Allocate(const eng::Object& prefab, eng::Transform* father = nullptr);
    /// `Allocate`, then the object's component of type T, or nullptr when it has none.
    template <typename T> static T* Allocate(const eng::Object& prefab, eng::Transform* father = nullptr) {
        return Allocate(prefab, father).GetComponent<T>();
    }
    /// `Allocate`, then the object put at the world `position` and `quaternion`: the form to use
    /// when a parked copy may come back, since only here is a reused copy placed.
    static eng::Object& Allocate(const eng::Object& prefab, const eng::Vec3& position,
                                 const eng::Quat& quaternion, eng::Transform* father = nullptr);
    template <typename T>
    static T* Allocate(const eng::Object& prefab, const eng::Vec3& position, const eng::Quat& quaternion,
                       eng::Transform* father = nullptr) {
        return Allocate(prefab, position, quaternion, father).GetComponent<T>();
    }

    /// Parks `projectile` at (0, -1000, 0) under its current name; destroys it (end of frame) when
    /// no template of that name was ever allocated. Null is ignored.
    static void Push(eng::Object* projectile);

    /// Destroys the root and the parked copies of the running runtime and forgets every key.
    static void Clear();

    /// The root object "pool" of the running runtime, or nullptr before its first `Allocate`.
    static eng::Object* pool();

private:
    /// What the pool knows of one runtime's scene.
    struct State {
        eng::ObjectRef _tempHit;
        eng::ObjectRef _pool;
        std::map<std::string, std::stack<eng::ObjectRef>> dict;    ///< parked copies by key
        std::unordered_map<eng::ObjectId, std::string> keyNameDic; ///< each template's key
    };
    static State& StateOf(eng::Scene& scene);

    static inline const eng::Vec3 pushPos{0.0f, -1000.0f, 0.0f};
};

} // namespace game
