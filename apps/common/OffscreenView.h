// The game drawn without a window or an X server: a GameView in its own off-screen context, for
// the simulator's frames and pictures and the desktop game's --screenshot. Not in the browser
// build, which has no off-screen context.
#pragma once

#include "apps/common/GameView.h"
#include "engine/platform/headless/OffscreenContext.h"

#include <filesystem>
#include <string>

namespace game {

/// A GameView drawing into its own off-screen context.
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
/// one to `png`, with the designer's overlay when `designer`. Returns an empty text on success,
/// else what failed.
std::string TakeScreenshot(GameSession& session, const std::filesystem::path& png, int frames, int width,
                           int height, bool printStats, bool designer = false);

} // namespace game
