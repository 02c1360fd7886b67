// The lanes the mower drove since the field's last reset, noted after every frame, and the lawn
// as the last finished lap left it: its plan taken the moment the field reset began, before the
// grass stood up again and the mower went back. For the simulator's map; it changes nothing in
// the run (it draws no random number and moves no object).
#pragma once

#include "apps/common/FieldResets.h"
#include "apps/common/LawnPlan.h"

#include <optional>
#include <vector>

namespace game {

class GameSession;

class LapRecorder {
public:
    /// Made before the session's scene starts, so it hears each reset before the lawn does.
    explicit LapRecorder(GameSession& session);
    ~LapRecorder();
    LapRecorder(const LapRecorder&) = delete;
    LapRecorder& operator=(const LapRecorder&) = delete;

    /// Notes where the mower is now (the apps call it after each frame).
    void Record();
    /// The lawn now, with the lanes driven since the last reset (up to where the mower stands).
    LawnPlan Now() const;
    /// The lawn as the last lap left it; nothing before the first lap ended.
    const std::optional<LawnPlan>& lastLap() const { return _lastLap; }

private:
    void OnReset();

    GameSession& _session;
    std::vector<eng::Vec2> _driven;
    std::optional<LawnPlan> _lastLap;
    FieldResets _resets; // last: heard only once the rest is there
};

} // namespace game
