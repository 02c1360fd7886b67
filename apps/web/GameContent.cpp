// The browser build of the game: the shared session, drawn by the shared game view, with the
// simulator's state and screen points, so the browser's end-to-end tests read the same JSON as the
// simulator's.
#include "apps/common/GameSession.h"
#include "apps/common/GameView.h"
#include "apps/common/Gestures.h"
#include "apps/common/StateWriter.h"
#include "apps/web/WebContent.h"

#include <optional>
#include <random>

namespace web {

namespace {

class GameContent final : public WebContent {
public:
    explicit GameContent(const game::SessionOptions& options) : _session(options) {}

    bool ContinueStart() override {
        if (_view) return true;
        if (!_session.ContinueStart()) return false;
        _view.emplace(_session);
        _state.emplace(_session);
        _gestures.emplace(_session);
        return true;
    }
    eng::EngineServices& engine() override { return _session.engine(); }
    bool InitRenderer(const eng::RendererConfig& config) override { return _view->Init(config); }
    const std::string& rendererError() const override { return _view->error(); }
    void Frame(float seconds) override { _session.Frame(seconds); }
    void SetShown(bool shown) override { _session.SetShown(shown); }
    void Draw(eng::GlContext& canvas) override { _view->Render(canvas); }
    nlohmann::json State() override { return _state->State(); }
    std::optional<eng::Vec2> ScreenPointOf(const std::string& target) override {
        return _gestures->ScreenPointOf(target);
    }

private:
    game::GameSession _session;
    // Made once the session is whole.
    std::optional<game::GameView> _view;
    std::optional<game::StateWriter> _state;
    std::optional<game::Gestures> _gestures;
};

} // namespace

std::unique_ptr<WebContent> MakeContent(const std::filesystem::path& assets, eng::SettingsStore& store,
                                        const std::string& storeFailure, int width, int height,
                                        eng::Vibrator* vibrator, eng::CopyExchange* copies) {
    game::SessionOptions options;
    options.assets = assets;
    options.settings = &store;
    options.settingsFailure = storeFailure;
    // The fixed step: the browser's loop runs as many a frame as cover the real time.
    options.fps = kStepsPerSecond;
    options.screenWidth = width;
    options.screenHeight = height;
    options.vibrator = vibrator;
    options.copyExchange = copies;
    options.systemClock = true;
    // Every visit plays its own run; the seed only decides the random draws.
    options.seed = static_cast<std::uint64_t>(std::random_device{}());
    options.startInSteps = true;
    return std::make_unique<GameContent>(options);
}

} // namespace web
