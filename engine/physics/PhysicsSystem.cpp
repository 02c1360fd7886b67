#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/TriggerHandler.h"
#include "engine/physics/TriggerVolume.h"

#include <algorithm>
#include <typeinfo>

namespace eng {

void PhysicsSystem::Install(Runtime& runtime, PhysicsSystem& system) {
    runtime.SetService<PhysicsSystem>(&system);
    system._scene = &runtime.scene();
    runtime.SetStage(FrameStage::Contacts, [&runtime, &system] { system.Step(runtime.scene()); });
}

void PhysicsSystem::Register(TriggerVolume& volume) {
    if (!volume._id.IsNull() || volume._pendingSlot >= 0) return;
    volume._pendingSlot = static_cast<std::int32_t>(_pending.size());
    _pending.push_back(&volume);
}

PhysicsWorld& PhysicsSystem::WorldOf(const TriggerVolume& v) {
    return v._inHitWorld ? _hitWorld : _world;
}

void PhysicsSystem::RefreshShape(TriggerVolume& volume) {
    if (!volume._id.IsNull()) WorldOf(volume).SetShape(volume._id, volume.LocalShape());
}

void PhysicsSystem::Teleport(Object& root) {
    for (TriggerVolume* v : root.GetComponentsInChildren<TriggerVolume>(true)) {
        v->_teleported = true;
        v->_placedInStep = _step;
    }
}

void PhysicsSystem::AddPending() {
    // Room for all of them at once: a new lawn brings a million.
    _world.Reserve(_world.VolumeCount() + _pending.size());
    if (const size_t users = _byUser.size() + _pending.size(); users > _byUser.capacity())
        _byUser.reserve(std::max(users, _byUser.capacity() * 2));
    for (TriggerVolume* volume : _pending) {
        if (!volume || volume->_pendingSlot < 0) continue; // disabled again, or added already
        volume->_pendingSlot = -1;
        std::uint32_t user;
        if (!_freeUsers.empty()) {
            user = _freeUsers.back();
            _freeUsers.pop_back();
            _byUser[user] = volume;
        } else {
            user = static_cast<std::uint32_t>(_byUser.size());
            _byUser.emplace_back(volume);
        }
        Transform& t = volume->transform();
        volume->_inHitWorld = !volume->triggers;
        volume->_id =
            WorldOf(*volume).Add(volume->LocalShape(), t.localToWorldMatrix(), user, true,
                                 volume->object().layer(), static_cast<std::uint32_t>(volume->contactLayers));
        volume->scene().SetWatched(t, true);
    }
    _pending.clear();
}

void PhysicsSystem::Unregister(TriggerVolume& volume) {
    if (volume._pendingSlot >= 0) {
        _pending[static_cast<size_t>(volume._pendingSlot)] = nullptr;
        volume._pendingSlot = -1;
    }
    if (volume._id.IsNull()) return;
    PhysicsWorld& world = WorldOf(volume);
    const auto user = static_cast<std::uint32_t>(world.User(volume._id));
    world.Remove(volume._id);
    volume._id = VolumeId{};
    _byUser[user] = nullptr;
    _freeUsers.push_back(user);
    // The transform stays watched while another enabled volume on the object needs it.
    for (const auto& b : volume.object().behaviours())
        if (auto* other = dynamic_cast<TriggerVolume*>(b.get());
            other && other != &volume && !other->_id.IsNull())
            return;
    volume.scene().SetWatched(volume.transform(), false);
}

void PhysicsSystem::Step(Scene& scene) {
    SyncTransforms(scene);
    ++_step;
    _begun.clear();
    _world.Step(_begun);
    Deliver();
}

void PhysicsSystem::SyncTransforms(Scene& scene) {
    AddPending();
    _changed.clear();
    scene.TakeChangedWatched(_changed);
    for (Transform* t : _changed) {
        const Mat4& world = t->localToWorldMatrix(); // also cleans the chain above it
        for (const auto& b : t->object().behaviours()) {
            // The volume type is final: comparing the type is enough and much cheaper than a cast.
            const Behaviour& behaviour = *b;
            if (typeid(behaviour) != typeid(TriggerVolume)) continue;
            auto* v = static_cast<TriggerVolume*>(b.get());
            if (v->_id.IsNull()) continue;
            if (v->_teleported) {
                WorldOf(*v).Teleport(v->_id, world);
                v->_teleported = false;
            } else {
                // Volumes moved by the same transform (an interface following the camera) keep
                // their poses relative to each other; the world then skips testing their pairs.
                WorldOf(*v).SetWorld(v->_id, world, reinterpret_cast<std::uintptr_t>(scene.MotionSource(*t)));
            }
        }
    }
}

void PhysicsSystem::Deliver() {
    // Every contact of the step is known before any is delivered, so a callback that turns a
    // volume off does not cancel the other side's report of the same contact. A volume placed
    // anew by a callback (a reset sending the mower back) takes none of its found contacts along.
    auto placed = [this](const TriggerVolume& v) { return v._placedInStep == _step; };
    for (const Contact& c : _begun) {
        TriggerVolume* a = c.userA < _byUser.size() ? _byUser[c.userA] : nullptr;
        TriggerVolume* b = c.userB < _byUser.size() ? _byUser[c.userB] : nullptr;
        if (!a || !b || placed(*a) || placed(*b)) continue;
        const Ref<TriggerVolume> ra(a), rb(b);
        Deliver(*a, *b);
        if (ra && rb && !placed(*a) && !placed(*b)) Deliver(*b, *a);
    }
}

TriggerHandler* PhysicsSystem::AsHandler(Behaviour& b) {
    // Most behaviours on a contact's objects are not handlers; remember that per type, so only
    // the handlers pay for a cast.
    auto [it, fresh] = _handlerTypes.try_emplace(std::type_index(typeid(b)), true);
    if (!it->second) return nullptr;
    auto* handler = dynamic_cast<TriggerHandler*>(&b);
    if (fresh && !handler) it->second = false;
    return handler;
}

void PhysicsSystem::Deliver(TriggerVolume& self, TriggerVolume& other) {
    Object& object = self.object();
    const Ref<TriggerVolume> otherRef(&other);
    auto notify = [&](Object& target) {
        const ObjectId id = target.id();
        for (size_t i = 0; i < target.behaviours().size(); ++i) {
            Behaviour* b = target.behaviours()[i].get();
            auto* handler = AsHandler(*b);
            if (!handler || !b->isActiveAndEnabled()) continue;
            target.scene().Guard(*b, "OnTriggerEnter", [handler, &other] { handler->OnTriggerEnter(other); });
            if (!target.scene().Get(id) || !otherRef) return false;
        }
        return true;
    };
    const ObjectId selfId = object.id();
    PhysicsBody* body = self.body();
    Object* bodyObject = body ? &body->object() : nullptr;
    const ObjectRef bodyRef(bodyObject);
    if (!notify(object)) return;
    if (bodyObject && bodyObject != &object && bodyRef && object.scene().Get(selfId)) notify(*bodyRef);
}

std::optional<PickHit> PhysicsSystem::Pick(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    if (_scene) {
        SyncTransforms(*_scene);
    } else {
        AddPending();
    }
    auto filter = [this, layerMask](VolumeId, std::uint64_t user) {
        const TriggerVolume* v = user < _byUser.size() ? _byUser[user] : nullptr;
        return v && v->pickable && ((layerMask >> v->object().layer()) & 1u);
    };
    _hitWorld.Commit();
    auto hit = _world.Raycast(ray, maxDistance, filter);
    if (auto onlyHit = _hitWorld.Raycast(ray, hit ? hit->distance : maxDistance, filter)) hit = onlyHit;
    if (!hit) return std::nullopt;
    TriggerVolume* v = _byUser[hit->user];
    return PickHit{v, &v->object(), hit->point, hit->distance};
}

} // namespace eng
