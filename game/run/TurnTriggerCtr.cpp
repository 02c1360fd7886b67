/*
 * Hands activity between two paired markers when one is touched, and restores the configured start
 * state on a field reset. The reset subscription lasts from Start to destruction, so it does not
 * end when Change deactivates the marker.
 */
#include "game/run/TurnTriggerCtr.h"

#include "engine/core/Object.h"
#include "game/data/Require.h"
#include "game/run/GameManager.h"

namespace game {

void TurnTriggerCtr::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "otherTrigger", otherTrigger);
    eng::Field(v, "weaponWidth", weaponWidth);
    eng::Field(v, "isActiveWhenStart", isActiveWhenStart);
}

void TurnTriggerCtr::Init() {
    object().SetActive(isActiveWhenStart);
    // Overwrites the width kept from the last touch, so no width from the previous field carries
    // over.
    weaponWidth = RequireInstance<GameManager>().weaponWidth();
}

void TurnTriggerCtr::Change() {
    object().SetActive(false);
    if (eng::Object* other = otherTrigger.Get()) other->SetActive(true);
}

void TurnTriggerCtr::Start() {
    GameManager& manager = RequireInstance<GameManager>();
    manager.reloadGameEvent.Add(
        [self = eng::Ref<TurnTriggerCtr>(this)] {
            if (self) self->Init();
        },
        this);
    _subscribedTo = &manager;
}

void TurnTriggerCtr::OnDestroy() {
    // The manager may be destroyed first; the reference is then empty and nothing is left to
    // remove.
    if (GameManager* manager = _subscribedTo.Get())
        manager->reloadGameEvent.Remove(static_cast<const void*>(this));
}

} // namespace game
