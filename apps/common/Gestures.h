// Gestures through the same pointer pipeline as a finger: screen points, camera rays, hit
// volumes and the drag threshold. Nothing here calls a handler directly.
#pragma once

#include "engine/math/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

class GameSession;

/// Where a gesture's target is on screen, or why it cannot be reached now.
struct TargetPoint {
    std::optional<eng::Vec2> point;
    std::string problem; ///< set when `point` is empty, in the designer's words
};

class Gestures {
public:
    explicit Gestures(GameSession& session) : _session(session) {}

    /// Screen pixels of a fraction of the screen (x right, y down from the top, as a person reads).
    eng::Vec2 FromFractions(float x, float y) const;
    /// Where `target` is on screen: a slot index ("0".."14"), "lawn", "trash", "buy" or "none".
    std::optional<eng::Vec2> ScreenPointOf(const std::string& target) const;
    /// The same, with the reason when there is no point (no such slot, the workshop is hidden...).
    TargetPoint Locate(std::string_view target) const;

    void Down(eng::Vec2 p);
    void Move(eng::Vec2 p);
    void Up(eng::Vec2 p);
    /// The system takes the touch away (or the window loses focus): the gesture ends unreleased.
    void Cancel();
    /// A press and a release at `p` within one frame.
    void Tap(eng::Vec2 p);
    /// Press on `from`, move past the threshold over several frames, release over `to`.
    void Drag(eng::Vec2 from, eng::Vec2 to);

private:
    void Frame();
    GameSession& _session;
};

} // namespace game
