#include "apps/common/GameView.h"

#include "apps/common/GameSession.h"
#include "apps/common/RendererSetup.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/PoseOverride.h"

#include <sstream>

namespace game {

namespace {
// Beside the game's column in a wide window: the dark green of the browser page's background.
constexpr eng::Color kBarColor{29.0f / 255.0f, 58.0f / 255.0f, 27.0f / 255.0f, 1.0f};
} // namespace

bool GameView::Init(const eng::RendererConfig& config) {
    eng::RendererConfig game = config;
    game.barColor = kBarColor;
    if (!_renderer.Init(game)) return false; // no font named: the build's copy of DejaVu Sans
    PrepareRenderer(_renderer);              // a failing shader is logged and drawn the plain way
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
    eng::Scene& scene = _session.runtime().scene();
    if (_designer) {
        DrawDesignerOverlay(scene, static_cast<float>(screen.height()), _overlay);
        const eng::PixelRect area = screen.area();
        if (_overlayExtra)
            _overlayExtra(_overlay,
                          eng::Vec2(static_cast<float>(area.width), static_cast<float>(area.height)));
    }
    // Drawn from the free camera's pose, the camera put back where the game keeps it afterwards.
    eng::Camera* main = _viewPose ? eng::CameraRegistry::Main(scene) : nullptr;
    const eng::PoseOverride lent(main ? &main->transform() : nullptr, _viewPose);
    _renderer.Render(scene, context);
}

void GameView::SetDesigner(bool on) {
    _designer = on;
    _overlay.Clear();
    _renderer.SetDebugDraw(on ? &_overlay : nullptr);
}

std::string GameView::StatsLine() const {
    const eng::RenderStats& s = _renderer.stats();
    std::ostringstream line;
    line << "draw calls " << s.drawCalls << ", triangles " << s.triangles << ", grass " << s.instancesDrawn
         << " drawn of " << s.instances << " in " << s.instanceBatches << " batch(es), uploaded "
         << s.bytesUploaded << " bytes, frame " << s.frameMilliseconds << " ms";
    return line.str();
}

} // namespace game
