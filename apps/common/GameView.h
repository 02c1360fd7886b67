// Draws a game session: the GLES 3 renderer over the session's scene, with the scene's
// post-processing profile. Shared by the desktop window, the browser and off-screen pictures.
#pragma once

#include "engine/platform/headless/OffscreenContext.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"

#include <filesystem>
#include <string>

namespace game {

class GameSession;

class GameView {
public:
    explicit GameView(GameSession& session) : _session(session) {}

    /// Prepares the renderer on the current GL context; false (see `error`) when it cannot.
    bool Init();
    /// Draws the scene into `context`, keeping the screen size that picking uses equal to it.
    void Render(eng::GlContext& context);
    const eng::GlRenderer& renderer() const { return _renderer; }
    eng::GlRenderer& renderer() { return _renderer; }
    const std::string& error() const { return _renderer.lastError(); }
    /// One line of the renderer's counters: draw calls, triangles, frame time.
    std::string StatsLine() const;

private:
    GameSession& _session;
    int _restarts = 0; ///< the session's restarts the renderer was prepared for
    eng::GlRenderer _renderer;
};

/// A GameView drawing into its own off-screen context (no window, no X server).
class OffscreenView {
public:
    explicit OffscreenView(GameSession& session) : _view(session) {}
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    /// Makes the context at `width` × `height` and prepares the renderer; "" or what failed.
    std::string Start(int width, int height);
    /// Draws the session's scene as it is now (making the context current first).
    void Draw();
    GameView& view() { return _view; }

private:
    eng::OffscreenContext _context; // first: outlives the renderer's GL objects
    GameView _view;
};

/// Renders `frames` frames of `session` off-screen at `width` × `height` and writes the last
/// one to `png`. Returns an empty text on success, else what failed.
std::string TakeScreenshot(GameSession& session, const std::filesystem::path& png, int frames, int width,
                           int height, bool printStats);

} // namespace game
