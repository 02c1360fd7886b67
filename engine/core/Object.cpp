/*
 * Carries out the changes an object accepts and the lookups behind references to objects and
 * behaviours. Layer changes and new behaviours are noted with the owning scene, and a flipped
 * active flag is handed to it to refresh. References hold a scene pointer and an id and ask the
 * scene at each Get, so the scene must outlive them.
 */
#include "engine/core/Object.h"

#include "engine/core/Scene.h"

#include <cstddef>
#include <mutex>
#include <type_traits>
#include <unordered_set>

namespace eng {

namespace {
// Tags are few and long-lived; every object points into this pool instead of owning a copy.
const std::string* InternTag(std::string_view tag) {
    static std::unordered_set<std::string> pool;
    std::string key(tag);
    // Set elements keep their address through a rehash and none is erased here, so pointers handed
    // out earlier stay valid.
    if (auto it = pool.find(key); it != pool.end()) return &*it;
    return &*pool.insert(std::move(key)).first;
}

const std::string* Untagged() {
    static const std::string* untagged = InternTag("Untagged");
    return untagged;
}
} // namespace

Object::Object(Scene& scene, ObjectId id, std::string name)
    : _scene(&scene), _id(id), _name(scene.InternName(std::move(name))), _tag(Untagged()) {
    // A transform finds its object at its own address (Transform::object, in Object.h).
    static_assert(std::is_standard_layout_v<Object> && offsetof(Object, _transform) == 0);
}

void Object::SetName(std::string name) {
    _name = _scene->InternName(std::move(name));
}

Object::~Object() = default;

void Object::SetTag(std::string_view tag) {
    _tag = InternTag(tag);
}

void Object::SetLayer(std::uint8_t layer) {
    // Clamps to the highest layer: 40 is stored as 31.
    _layer = layer < 32 ? layer : 31;
    _scene->NoteChange(*this, SceneChangeLog::Kind::State);
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const Transform* p = _transform.parent();
    // A root counts as having an active parent.
    const bool parentActive = p ? p->object().activeInHierarchy() : true;
    _scene->RefreshActive(*this, parentActive);
}

Behaviour& Object::AttachBehaviour(std::unique_ptr<Behaviour> behaviour) {
    behaviour->_object = this;
    Behaviour& b = *behaviour;
    _behaviours.push_back(std::move(behaviour));
    ++_scene->_structureVersion;
    _scene->NoteChange(*this, SceneChangeLog::Kind::Structure);
    // Comes last, so the behaviour already has its object and its place in the list.
    _scene->OnBehaviourAttached(b);
    return b;
}

ObjectRef::ObjectRef(Object* object) {
    if (object) {
        _scene = &object->scene();
        _id = object->id();
    }
}

Object* ObjectRef::Get() const {
    return _scene ? _scene->Get(_id) : nullptr;
}

Behaviour* BehaviourRefData::GetBase() const {
    // The pointer is given out only while the object's id still resolves.
    return _object.Get() ? _ptr : nullptr;
}

} // namespace eng
