#include "game/run/PlayerCheckPoint.h"

#include "engine/core/Object.h"
#include "engine/physics/TriggerVolume.h"
#include "game/data/Require.h"
#include "game/run/GameManager.h"
#include "game/run/PlayerCtr.h"
#include "game/run/TurnTriggerCtr.h"

namespace game {

void PlayerCheckPoint::OnTriggerEnter(eng::TriggerVolume& other) {
    eng::Object& marker = other.object();
    if (!marker.CompareTag(kTurnTag)) return;
    TurnTriggerCtr* turn = marker.GetComponentInParent<TurnTriggerCtr>();
    if (!turn) return; // a "Turn" volume without a marker behaviour cannot hand the activity on
    turn->weaponWidth = RequireInstance<GameManager>().weaponWidth();
    turn->Change();
    RequireInstance<PlayerCtr>().TrunRight();
}

} // namespace game
