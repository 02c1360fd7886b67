/*
 * Collects the reports of the two end markers in the owner's flags and starts the next field when
 * both are set, in whichever order they came.
 */
#include "game/run/FieldReset.h"

#include "game/data/Require.h"

namespace game {

FieldReset::FieldReset(bool& endCheck1, bool& endCheck2, eng::Event<>& reloadGameEvent)
    : _endCheck1(endCheck1), _endCheck2(endCheck2), _reloadGameEvent(reloadGameEvent) {}

void FieldReset::SetEndCheck(std::int32_t index) {
    if (index == 1) {
        _endCheck1 = true;
    } else {
        _endCheck2 = true;
    }
    if (_endCheck1 && _endCheck2) ReloadGame();
}

void FieldReset::ReloadGame() {
    // Cleared before the listeners run, so a report made during the event counts towards the next
    // field.
    _endCheck1 = false;
    _endCheck2 = false;
    RequireConfig().grassConfig.RefreshTexture();
    _reloadGameEvent.Invoke();
}

} // namespace game
