// mowforge in the browser: the WebGL 2 canvas, the saves in localStorage, and the content (the
// game session and its view) run and drawn from the browser's animation frames. The page
// (index.html) loads this and reaches the run through `window.mowforge`, which calls the functions
// exported below.
#include "apps/common/GameSession.h"
#include "apps/common/ScriptedHour.h"
#include "apps/web/WebContent.h"
#include "engine/audio/openal/OpenAlDevice.h"
#include "engine/core/FixedStepAccumulator.h"
#include "engine/core/Log.h"
#include "engine/platform/web/LocalStorage.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebCopyExchange.h"
#include "engine/platform/web/WebVibrator.h"
#include "engine/render/gl/RendererConfig.h"
#include "engine/settings/BrowserSettingsStore.h"
#include "engine/settings/MemorySettingsStore.h"

#include <algorithm>
#include <cstdint>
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
// The game takes the desktop's and the simulator's fixed steps, so a run plays the same on every
// platform: as many steps an animation frame as cover the real time since the last one, at most
// six, so a display down to 10 frames a second keeps game time with real time. Below that the
// game slows down rather than jump, and a tab brought back from the background resumes where it
// was.
constexpr double kStepSeconds = 1.0 / web::kStepsPerSecond;
constexpr int kMaxStepsPerFrame = 6;

struct App {
    eng::WebCanvas canvas;
    std::unique_ptr<eng::SettingsStore> store;
    std::unique_ptr<web::WebContent> content;
    eng::RendererConfig rendererConfig;
    std::vector<eng::PointerEvent> events;
    eng::WebVibrator vibrator;
    eng::WebCopyExchange copies;
    bool started = false; ///< the content is whole and its renderer ready: the frames run
    bool hidden = false;  ///< the page is not shown (visibilitychange)
    eng::FixedStepAccumulator steps{kStepSeconds, kMaxStepsPerFrame};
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
    // The first frame draws the start's step: the page waits for it.
    const int due = app.frames == 0 ? 0 : app.steps.Advance((now - app.lastMs) / 1000.0);
    app.lastMs = now;
    try {
        for (int i = 0; i < due; ++i)
            app.content->Frame(static_cast<float>(kStepSeconds));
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

// The start, a short task at a time, so the page answers while a slow phone builds the game: the
// store and the content's steps; the sound device; the renderer; the first step of play. Then the
// frames run, the first one drawing what that step made.
enum class StartPhase { Content, Sound, Renderer, FirstStep };

void ContinueStart(void* phaseArg) {
    App& app = *g_app;
    const auto phase = static_cast<StartPhase>(reinterpret_cast<std::intptr_t>(phaseArg));
    const auto next = [](StartPhase p) {
        emscripten_async_call(ContinueStart, reinterpret_cast<void*>(static_cast<std::intptr_t>(p)), 0);
    };
    try {
        switch (phase) {
        case StartPhase::Content:
            if (!app.content) {
                std::string failure;
                app.store = OpenStore(failure);
                app.content = web::MakeContent(kAssets, *app.store, failure, app.canvas.framebufferWidth(),
                                               app.canvas.framebufferHeight(), &app.vibrator, &app.copies);
                next(StartPhase::Content);
                return;
            }
            next(app.content->ContinueStart() ? StartPhase::Sound : StartPhase::Content);
            return;
        case StartPhase::Sound:
            // Web Audio through emscripten's OpenAL; the page resumes its context at the first touch.
            app.content->engine().audio().SetDevice(std::make_unique<eng::OpenAlDevice>());
            next(StartPhase::Renderer);
            return;
        case StartPhase::Renderer:
            if (!app.content->InitRenderer(app.rendererConfig)) {
                Fatal("renderer: " + app.content->rendererError());
                return;
            }
            next(StartPhase::FirstStep);
            return;
        case StartPhase::FirstStep:
            app.content->Frame(static_cast<float>(kStepSeconds));
            break;
        }
    } catch (const std::exception& e) {
        Fatal(std::string("the game cannot start: ") + e.what());
        return;
    }
    app.started = true;
    if (app.hidden) app.content->engine().audio().SetPaused(true); // hidden while it started
    app.lastMs = emscripten_get_now();
    // 0: the browser's animation frames, so the game runs at the display's rate and pauses in
    // background tabs.
    emscripten_set_main_loop(Tick, 0, false);
}

} // namespace

extern "C" {

/// The run's state as JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* mowforge_state() {
    if (!g_app || !g_app->started) return "null";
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
    if (!g_app || !g_app->started || !target) return "null";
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
    if (g_app->started) {
        g_app->content->engine().audio().SetPaused(g_app->hidden);
        g_app->content->SetShown(!g_app->hidden);
    }
}

/// Ends the game on this page and plays the determinism check's scripted hour (`minutes` long, 1
/// to 1440) on a memory store of its own: {"hash", "text"} as JSON, or {"error"} (valid until the
/// next call). For the browser tests; the page shows nothing more afterwards.
EMSCRIPTEN_KEEPALIVE const char* mowforge_scripted_hour(int minutes) {
    if (!g_app || !g_app->started) return "null";
    if (minutes < 1 || minutes > 24 * 60) return R"({"error":"minutes: from 1 to 1440"})";
    emscripten_cancel_main_loop();
    // The game's singletons go with its session: the hour's session builds its own.
    g_app->content.reset();
    try {
        const game::ScriptedHourRun run = game::PlayScriptedHour(kAssets, minutes);
        g_app->text = nlohmann::json{{"hash", run.hash}, {"text", run.text}}.dump();
    } catch (const std::exception& e) {
        g_app->text = nlohmann::json{{"error", e.what()}}.dump();
    }
    return g_app->text.c_str();
}

/// The player's answer to the game's request for a copy of the progress: the text of the file
/// they chose or the code they pasted, `length` bytes (a NUL in it included, so nothing after one
/// goes unchecked). The game checks it whole in its next frame.
EMSCRIPTEN_KEEPALIVE void mowforge_copy_answer(const char* text, int length) {
    if (g_app && text && length >= 0) g_app->copies.Answer(std::string(text, static_cast<size_t>(length)));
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
    app.rendererConfig.fontPath = kFont;
    emscripten_async_call(ContinueStart, nullptr, 0); // StartPhase::Content
    return 0;
}
