/*
 * Filters trigger contacts by the blade tag and forwards this marker's index to the game manager;
 * repeated contacts report again, since nothing is remembered here.
 */
#include "game/run/GameEndCheck.h"

#include "engine/core/Object.h"
#include "engine/physics/TriggerVolume.h"
#include "game/data/Require.h"
#include "game/run/GameManager.h"

namespace game {

void GameEndCheck::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "index", index);
}

void GameEndCheck::OnTriggerEnter(eng::TriggerVolume& other) {
    if (other.object().CompareTag(kWeaponTag)) Applay();
}

void GameEndCheck::Applay() {
    RequireInstance<GameManager>().SetEndCheck(index);
}

} // namespace game
