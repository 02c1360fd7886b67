#include "apps/common/GameView.h"

#include "apps/common/GameSession.h"
#include "apps/common/RendererSetup.h"
#include "engine/platform/headless/OffscreenContext.h"

#include <cstdio>
#include <sstream>

namespace game {

bool GameView::Init() {
    if (!_renderer.Init(eng::RendererConfig{})) return false; // the build's copy of DejaVu Sans
    PrepareRenderer(_renderer); // a failing shader is logged and drawn the plain way
    return true;
}

void GameView::Render(eng::GlContext& context) {
    eng::Screen& screen = _session.engine().screen();
    const int w = context.framebufferWidth(), h = context.framebufferHeight();
    if (w > 0 && h > 0 && (screen.width() != w || screen.height() != h)) screen.SetSize(w, h);
    // A restarted session (a reset of the progress) has a new scene with its own profile.
    if (_session.restarts() != _restarts) {
        _restarts = _session.restarts();
        PrepareRenderer(_renderer);
    }
    _renderer.Render(_session.runtime().scene(), context);
}

std::string GameView::StatsLine() const {
    const eng::RenderStats& s = _renderer.stats();
    std::ostringstream line;
    line << "draw calls " << s.drawCalls << ", triangles " << s.triangles << ", grass " << s.instancesDrawn
         << " drawn of " << s.instances << " in " << s.instanceBatches << " batch(es), uploaded "
         << s.bytesUploaded << " bytes, frame " << s.frameMilliseconds << " ms";
    return line.str();
}

std::string TakeScreenshot(GameSession& session, const std::filesystem::path& png, int frames, int width,
                           int height, bool printStats) {
    OffscreenView offscreen(session);
    if (std::string failure = offscreen.Start(width, height); !failure.empty()) return failure;
    for (int i = 0; i < frames; ++i) {
        session.Frame();
        offscreen.Draw();
    }
    GameView& view = offscreen.view();
    if (!view.renderer().SaveScreenshot(png)) return "screenshot: " + view.error();
    if (printStats) std::printf("%s\n", view.StatsLine().c_str());
    return {};
}

std::string OffscreenView::Start(int width, int height) {
    if (!_context.Create(width, height)) return "no off-screen GL context: " + _context.error();
    if (!_view.Init()) return "renderer: " + _view.error();
    return {};
}

void OffscreenView::Draw() {
    _context.MakeCurrent();
    _view.Render(_context);
}

} // namespace game
