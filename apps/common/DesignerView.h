// The designer's view around a running game: the overlay shown or hidden, a free camera that
// orbits the scene (drag) and zooms (wheel), a hold on time (pause, one frame, a time scale),
// a click that shows what lies under the pointer with its behaviours and fields, and the panel's
// keys (DesignerPanel.h). The app hands it the window's pointer events, wheel and keys; it
// decides what reaches the game and how many frames run.
#pragma once

#include "engine/camera/OrbitCamera.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Refs.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/draw/DebugDraw.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class GameSession;
class GameView;

class DesignerView {
public:
    /// Pixels the pointer may move between press and release for a click.
    static constexpr float kClickSlop = 6.0f;

    /// Over `session` drawn by `view` (both outlive it); the overlay starts hidden.
    DesignerView(GameSession& session, GameView& view);
    /// Leaves the view drawing the game as it is: its own camera, nothing of the panel.
    ~DesignerView();
    DesignerView(const DesignerView&) = delete;
    DesignerView& operator=(const DesignerView&) = delete;

    /// Shows or hides the view. Hidden, it leaves play as it is: the game's camera, time running
    /// at its own pace, every pointer event to the game.
    void SetShown(bool shown);
    bool shown() const { return _shown; }

    /// Replaces the window's pointer events of this frame by what the game gets of them: all of
    /// them with the game's camera; none with the free camera, whose drags orbit it. A release
    /// close to its press (a click) also picks what lies under it.
    void FilterPointer(std::vector<eng::PointerEvent>& events);
    /// Wheel steps (positive away from the player): the free camera comes nearer.
    void Wheel(float steps);
    /// A key of the panel: runs its action and answers true; any other key: false.
    bool Key(int key);
    /// The frames the app runs for `elapsedSeconds` of real time.
    int FramesDue(double elapsedSeconds) { return _pacer.Advance(elapsedSeconds); }

    // ---- What the panel's actions use ----
    GameSession& session() { return _session; }
    eng::FramePacer& pacer() { return _pacer; }
    /// Turns the free camera on (from where the game's camera is now) or back to the game's.
    void SetFreeCamera(bool on);
    bool freeCamera() const { return _orbit.has_value(); }
    const std::optional<eng::OrbitCamera>& orbit() const { return _orbit; }
    /// Sets the free camera's orbit (turning it on).
    void SetOrbit(const eng::OrbitCamera& orbit);
    /// Picks what is drawn under `screen` (pixels, y up) through the camera shown now.
    void Pick(const eng::Vec2& screen);
    /// The object shown in the inspector, or nullptr.
    eng::Object* picked() const;
    /// Shows `o` in the inspector (nullptr: nothing).
    void Select(eng::Object* o) { _picked = eng::ObjectRef(o); }
    /// How many times the fill-a-row key ran: which row and part come next.
    std::size_t& nextFill() { return _nextFill; }
    /// The line under the panel that says what the last action did.
    void SetStatus(std::string text) { _status = std::move(text); }
    const std::string& status() const { return _status; }

    /// The panel, the time and camera line, the last action's line and the inspector, as
    /// screen labels within an area of `area` pixels (width, height).
    void Draw(eng::DebugDraw& out, const eng::Vec2& area) const;

private:
    void ApplyPose();

    GameSession& _session;
    GameView& _view;
    eng::FramePacer _pacer;
    std::optional<eng::OrbitCamera> _orbit;
    eng::ObjectRef _picked;
    std::string _status;
    std::size_t _nextFill = 0;
    bool _shown = false;
    // The pointer as the view sees it, and whether the game holds a press it must see end.
    bool _pressing = false;
    bool _moved = false;
    eng::Vec2 _pressAt{0.0f};
    eng::Vec2 _lastAt{0.0f};
    bool _gamePressed = false;
    bool _cancelGame = false;
};

} // namespace game
