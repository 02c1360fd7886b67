// The browser build of the game: the shared session, drawn by the shared game view, with the
// simulator's state and screen points, so the browser's end-to-end tests read the same JSON as the
// simulator's.
#include "apps/common/GameSession.h"
#include "apps/common/GameView.h"
#include "apps/common/Gestures.h"
#include "apps/common/StateWriter.h"
#include "apps/web/WebContent.h"

#include <algorithm>
#include <cstdlib>
#include <emscripten.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace web {

namespace {

// The browser's preferred languages, most wanted first, joined by commas ("pt-BR,pt,en"), in a
// buffer of malloc's that the caller frees.
EM_JS(char*, mf_browser_languages, (), {
    const list =
        navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    const text = Array.from(list).join(",");
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

std::vector<std::string> BrowserLanguages() {
    char* joined = mf_browser_languages();
    std::vector<std::string> tags;
    std::string all = joined ? joined : "";
    std::free(joined);
    size_t from = 0;
    while (from <= all.size()) {
        const size_t comma = std::min(all.find(',', from), all.size());
        if (comma > from) tags.push_back(all.substr(from, comma - from));
        from = comma + 1;
    }
    return tags;
}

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
    options.systemLanguages = BrowserLanguages();
    // Every visit plays its own run; the seed only decides the random draws.
    options.seed = static_cast<std::uint64_t>(std::random_device{}());
    options.startInSteps = true;
    return std::make_unique<GameContent>(options);
}

} // namespace web
