// Connects the scene's trigger volumes to the physics world: volumes follow their objects'
// transforms, contacts that began in a step are found first and then delivered to the
// behaviours on both objects (and on their bodies' objects), and pointer rays pick hit volumes.
#pragma once

#include "engine/core/Refs.h"
#include "engine/physics/PhysicsWorld.h"

#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class Object;
class Runtime;
class Scene;
class Transform;
class Behaviour;
class TriggerHandler;
class TriggerVolume;

struct PickHit {
    TriggerVolume* volume = nullptr;
    Object* object = nullptr;
    Vec3 point{0.0f};
    float distance = 0.0f;
};

class PhysicsSystem {
public:
    /// Registers the system as a service of `runtime` and installs its frame stage.
    static void Install(Runtime& runtime, PhysicsSystem& system);

    /// The world of volumes that report contacts.
    PhysicsWorld& world() { return _world; }
    /// Applies a volume's edited shape fields.
    void RefreshShape(TriggerVolume& volume);

    /// Follows moved volumes, finds the contacts that began and delivers them.
    void Step(Scene& scene);
    /// Brings the world up to the scene's transforms (new volumes, moved objects) without
    /// finding contacts; picking does this first, so rays meet volumes where they are drawn.
    void SyncTransforms(Scene& scene);
    /// The nearest pickable volume hit by `ray` within `maxDistance` on one of the layers of
    /// `layerMask` (bit n for layer n), if any.
    std::optional<PickHit> Pick(const Ray& ray, float maxDistance = 1e6f,
                                std::uint32_t layerMask = 0xFFFFFFFFu);

    /// Takes `volume` in at the next step or pick, so that fields set right after the volume was
    /// added or enabled are the ones it starts with.
    void Register(TriggerVolume& volume);
    /// The volumes on `root` and below it were placed, not moved: at the next step they are
    /// tested at their new pose only, without sweeping the way there (a reset, a respawn).
    /// Contacts of theirs that the current step found and has not delivered yet are dropped:
    /// they were met where the volumes no longer are.
    void Teleport(Object& root);
    void Unregister(TriggerVolume& volume);

private:
    void Deliver();
    void Deliver(TriggerVolume& self, TriggerVolume& other);
    TriggerHandler* AsHandler(Behaviour& b);
    void AddPending();

    PhysicsWorld& WorldOf(const TriggerVolume& v);

    PhysicsWorld _world;     ///< volumes that report contacts (stepped every frame)
    PhysicsWorld _hitWorld;  ///< hit volumes that only rays meet (never stepped)
    Scene* _scene = nullptr; ///< the scene of the runtime the system is installed on
    // Plain pointers, a million of them for a large lawn: a volume leaves both lists in
    // Unregister, which its OnDisable calls before it can be destroyed.
    std::vector<TriggerVolume*> _pending; ///< enabled, not yet in the world (null: left again)
    std::vector<TriggerVolume*> _byUser;  ///< index = the volume's user value (null: free)
    std::vector<std::uint32_t> _freeUsers;
    std::vector<Transform*> _changed;
    std::vector<Contact> _begun;
    std::uint64_t _step = 0; ///< steps run so far; the current one while contacts are delivered
    std::unordered_map<std::type_index, bool> _handlerTypes; ///< whether a type handles contacts
};

} // namespace eng
