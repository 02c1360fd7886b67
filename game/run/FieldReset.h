// The end of a field: once the blades have reached both end markers, the field is reset (the
// grass takes its next look and `reloadGameEvent` tells the mower, the markers and the tufts).
#pragma once

#include "engine/core/Event.h"

#include <cstdint>

namespace game {

class FieldReset {
public:
    /// Works on the owner's end checks and reset event.
    FieldReset(bool& endCheck1, bool& endCheck2, eng::Event<>& reloadGameEvent);

    /// Records that end marker `index` (1, or anything else for the second) was reached; resets
    /// the field once both were.
    void SetEndCheck(std::int32_t index);

private:
    void ReloadGame();

    bool& _endCheck1;
    bool& _endCheck2;
    eng::Event<>& _reloadGameEvent;
};

} // namespace game
