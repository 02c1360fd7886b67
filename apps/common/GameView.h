// Draws a game session: the GLES 3 renderer over the session's scene, with the game's shaders and
// the scene's post-processing profile. Shared by the desktop window, the browser and off-screen
// pictures (OffscreenView.h).
#pragma once

#include "apps/common/DesignerOverlay.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/render/draw/DebugDraw.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

class GameSession;

class GameView {
public:
    explicit GameView(GameSession& session) : _session(session) {}

    /// Prepares the renderer on the current GL context; false (see `error`) when it cannot. Called
    /// again after the context was lost and given back, it makes every GL object anew. The bars
    /// beside a wide screen's column are the game's dark green, whatever `config.barColor` says.
    bool Init(const eng::RendererConfig& config = {});
    /// Draws the scene into `context`, keeping the screen size that picking uses equal to it.
    void Render(eng::GlContext& context);
    const eng::GlRenderer& renderer() const { return _renderer; }
    eng::GlRenderer& renderer() { return _renderer; }
    const std::string& error() const { return _renderer.lastError(); }
    /// Whether the designer's overlay (DesignerOverlay.h) is drawn over the scene.
    void SetDesigner(bool on);
    bool designer() const { return _designer; }
    /// The pose the main camera is drawn from instead of its own (a free camera); none: its own.
    /// The camera itself stays where the game put it.
    void SetViewPose(std::optional<eng::CameraPose> pose) { _viewPose = pose; }
    const std::optional<eng::CameraPose>& viewPose() const { return _viewPose; }
    /// More for the designer's overlay, drawn after it each frame while it is shown, with the
    /// size in pixels of the screen's area (the designer's panel).
    void SetOverlayExtra(std::function<void(eng::DebugDraw&, const eng::Vec2& area)> extra) {
        _overlayExtra = std::move(extra);
    }

    /// One line of the renderer's counters: draw calls, triangles, frame time.
    std::string StatsLine() const;

private:
    GameSession& _session;
    int _restarts = 0; ///< the session's restarts the renderer was prepared for
    eng::GlRenderer _renderer;
    eng::DebugDraw _overlay; ///< the designer's shapes, drawn again each frame while shown
    bool _designer = false;
    std::optional<eng::CameraPose> _viewPose;
    std::function<void(eng::DebugDraw&, const eng::Vec2&)> _overlayExtra;
};

} // namespace game
