// One grass tuft. A blade touching it hides its model, plays a cut effect pointing away from the
// blade and switches the tuft's volume off, so it is cut once per pass; a field reset stands it up.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Refs.h"
#include "engine/physics/TriggerHandler.h"
#include "engine/physics/TriggerVolume.h"
#include "game/run/GameManager.h"

namespace game {

class GrassCtr final : public eng::Behaviour, public eng::TriggerHandler {
public:
    static constexpr const char* WeaponTag = "Weapon";

    eng::Ref<eng::TriggerVolume> _collider; ///< the tuft's own trigger volume
    eng::ObjectRef model;                   ///< the visible tuft; hidden by deactivating it

    void Fields(eng::FieldVisitor& v) override;

    /// Whether the tuft is cut in this pass (its model hidden).
    bool cut() const;

    /// Cuts the tuft when `other` is a blade; anything else is ignored.
    void OnTriggerEnter(eng::TriggerVolume& other) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void OnReload();

    /// The object, in this tuft's scene, of the game manager whose reload event the tuft listens
    /// to: its id alone, as a lawn has a million tufts.
    eng::ObjectId _subscribedTo;
    eng::ListenerId _reloadListener = 0;
};

} // namespace game
