/*
 * Runs a GameView in an off-screen context. Start has to succeed before Draw, since the renderer
 * is initialised in the context it creates; TakeScreenshot goes through both and reports the first
 * failure as text.
 */
#include "apps/common/OffscreenView.h"

#include "apps/common/GameSession.h"

#include <cstdio>

namespace game {

std::string OffscreenView::Start(int width, int height) {
    if (!_context.Create(width, height)) return "no off-screen GL context: " + _context.error();
    if (!_view.Init()) return "renderer: " + _view.error();
    return {};
}

void OffscreenView::Draw() {
    _context.MakeCurrent();
    _view.Render(_context);
}

std::string TakeScreenshot(GameSession& session, const std::filesystem::path& png, int frames, int width,
                           int height, bool printStats, bool designer) {
    OffscreenView offscreen(session);
    if (std::string failure = offscreen.Start(width, height); !failure.empty()) return failure;
    offscreen.view().SetDesigner(designer);
    // Each step advances the session before drawing it, so the picture shows the state after the
    // last frame.
    for (int i = 0; i < frames; ++i) {
        session.Frame();
        offscreen.Draw();
    }
    GameView& view = offscreen.view();
    if (!view.renderer().SaveScreenshot(png)) return "screenshot: " + view.error();
    if (printStats) std::printf("%s\n", view.StatsLine().c_str());
    return {};
}

} // namespace game
