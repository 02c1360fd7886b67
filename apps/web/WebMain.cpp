// mowforge in the browser: the WebGL 2 canvas, the saves in localStorage, and the content (the
// game session and its view) run and drawn from the browser's animation frames. The page
// (index.html) loads this and reaches the run through `window.mowforge`, which calls the functions
// exported below.
#include "apps/common/GameSession.h"
#include "apps/web/WebContent.h"
#include "engine/audio/openal/OpenAlDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/web/LocalStorage.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebVibrator.h"
#include "engine/render/gl/RendererConfig.h"
#include "engine/settings/BrowserSettingsStore.h"
#include "engine/settings/MemorySettingsStore.h"

#include <algorithm>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <exception>
#include <memory>
#include <string>
#include <vector>

// The page's hooks (index.html): a start-up failure to show, and the first frame drawn.
// clang-format off
EM_JS(void, mf_page_fatal, (const char* message), {
    if (Module.onFatal) Module.onFatal(UTF8ToString(message));
});
EM_JS(void, mf_page_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
// clang-format on

namespace {

// Where --preload-file puts the game's files in the virtual file system.
constexpr const char* kAssets = "/assets";
constexpr const char* kFont = "/assets/fonts/DejaVuSans.ttf";
// A frame never advances the game by more than this: a tab brought back from the background
// resumes where it was instead of jumping ahead.
constexpr float kMaxFrameSeconds = 0.1f;

struct App {
    eng::WebCanvas canvas;
    std::unique_ptr<eng::SettingsStore> store;
    std::unique_ptr<web::WebContent> content;
    eng::RendererConfig rendererConfig;
    std::vector<eng::PointerEvent> events;
    eng::WebVibrator vibrator;
    bool hidden = false; ///< the page is not shown (visibilitychange)
    double lastMs = 0.0;
    long long frames = 0;
    std::string text; ///< the last text handed to the page
};

App* g_app = nullptr;

void Fatal(const std::string& message) {
    eng::Log::Error(message);
    mf_page_fatal(message.c_str());
}

std::unique_ptr<eng::SettingsStore> OpenStore(std::string& failure) {
    if (eng::LocalStorage::Available())
        return std::make_unique<eng::BrowserSettingsStore>(std::make_unique<eng::LocalStorage>());
    // Still playable, but say plainly (on screen too) that nothing will be kept.
    failure = "this browser does not let the site keep data (private mode, or site data blocked)";
    eng::Log::Error("this browser does not allow site storage: progress will not be kept");
    return std::make_unique<eng::MemorySettingsStore>();
}

void Tick() {
    App& app = *g_app;
    if (app.canvas.contextLost()) return;
    if (app.canvas.TakeRestored() && !app.content->InitRenderer(app.rendererConfig))
        eng::Log::Error("renderer: " + app.content->rendererError());
    // Before the frame, so that its touches are picked on the screen they were made on.
    if (app.canvas.UpdateSize())
        app.content->engine().screen().SetSize(app.canvas.framebufferWidth(), app.canvas.framebufferHeight());

    app.events.clear();
    app.canvas.PollEvents(app.events);
    for (const eng::PointerEvent& e : app.events)
        app.content->engine().input().Queue(e);

    const double now = emscripten_get_now();
    if (app.hidden) { // the page is not shown: the game waits, and comes back where it was
        app.lastMs = now;
        return;
    }
    const float seconds =
        app.frames == 0 ? 1.0f / 60.0f
                        : std::clamp(static_cast<float>((now - app.lastMs) / 1000.0), 0.0f, kMaxFrameSeconds);
    app.lastMs = now;
    try {
        app.content->Frame(seconds);
        app.content->Draw(app.canvas);
    } catch (const game::SessionFault& e) {
        // The run itself broke (out of memory): the page says so instead of a game that
        // silently lost its lawn.
        emscripten_cancel_main_loop();
        Fatal(std::string("the game stopped: ") + e.what());
        return;
    } catch (const std::exception& e) {
        // The runtime already guards every behaviour; this is the last line, so one bad frame
        // never stops the game.
        eng::Log::Error(std::string("frame: ") + e.what());
    }
    if (++app.frames == 1) mf_page_first_frame();
}

} // namespace

extern "C" {

/// The run's state as JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* mowforge_state() {
    if (!g_app || !g_app->content) return "null";
    try {
        g_app->text = g_app->content->State().dump();
    } catch (const std::exception& e) {
        g_app->text = nlohmann::json{{"error", e.what()}}.dump();
    }
    return g_app->text.c_str();
}

/// Every stored setting as a JSON object (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* mowforge_settings() {
    if (!g_app || !g_app->store) return "null";
    nlohmann::json out = nlohmann::json::object();
    for (const eng::SettingEntry& e : g_app->store->All())
        std::visit([&](const auto& v) { out[e.key] = v; }, e.value);
    g_app->text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return g_app->text.c_str();
}

/// Where `target` is on the canvas in CSS pixels, {"x","y"} (y down), or null (valid until the
/// next call). Tests aim their taps with it.
EMSCRIPTEN_KEEPALIVE const char* mowforge_point(const char* target) {
    if (!g_app || !g_app->content || !target) return "null";
    const auto p = g_app->content->ScreenPointOf(target);
    if (!p) return "null";
    const eng::Vec2 css = g_app->canvas.ToCss(*p);
    g_app->text = nlohmann::json{{"x", css.x}, {"y", css.y}}.dump();
    return g_app->text.c_str();
}

/// The page was hidden (1) or shown again (0): the game's time and its sound pause meanwhile.
EMSCRIPTEN_KEEPALIVE void mowforge_set_hidden(int hidden) {
    if (!g_app) return;
    g_app->hidden = hidden != 0;
    if (g_app->content) g_app->content->engine().audio().SetPaused(g_app->hidden);
}

/// Frames drawn so far.
EMSCRIPTEN_KEEPALIVE double mowforge_frames() {
    return g_app ? static_cast<double>(g_app->frames) : 0.0;
}

} // extern "C"

int main() {
    eng::Log::SetEchoToStderr(true);
    static App app;
    g_app = &app;
    if (!app.canvas.Create()) {
        Fatal("mowforge needs WebGL 2: " + app.canvas.error());
        return 0;
    }
    try {
        std::string failure;
        app.store = OpenStore(failure);
        app.content = web::MakeContent(kAssets, *app.store, failure, app.canvas.framebufferWidth(),
                                       app.canvas.framebufferHeight(), &app.vibrator);
        // Web Audio through emscripten's OpenAL; the page resumes its context at the first touch.
        app.content->engine().audio().SetDevice(std::make_unique<eng::OpenAlDevice>());
    } catch (const std::exception& e) {
        Fatal(std::string("the game cannot start: ") + e.what());
        return 0;
    }
    app.rendererConfig.fontPath = kFont;
    if (!app.content->InitRenderer(app.rendererConfig)) {
        Fatal("renderer: " + app.content->rendererError());
        return 0;
    }
    // 0: the browser's animation frames, so the game runs at the display's rate and pauses in
    // background tabs.
    emscripten_set_main_loop(Tick, 0, false);
    return 0;
}
