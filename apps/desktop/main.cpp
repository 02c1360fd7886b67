// mowforge: the desktop game in a resizable window, the mouse as the finger. Progress lives in
// the desktop settings store and is there again at the next start.
#include "apps/common/GameSession.h"
#include "apps/common/GameView.h"
#include "engine/core/Log.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/SettingsPath.h"
#include "engine/settings/SqliteSettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

struct DesktopOptions {
    std::string assets = "assets";
    std::string save;
    bool memory = false;
    std::string screenshot;
    int frames = 90;
    int width = 540, height = 1170; ///< portrait, about 9 : 19.5
    bool stats = false;
    bool help = false;
};

const char* kUsage =
    "usage: mowforge [--assets DIR] [--save FILE | --memory] [--stats]\n"
    "                [--screenshot FILE.png [--frames N] [--size WxH]]\n"
    "  --save FILE        the settings store (default: $XDG_DATA_HOME/mowforge/settings.db)\n"
    "  --memory           keep progress in memory only (a fresh start every time)\n"
    "  --stats            print draw calls, triangles and frame time once a second\n"
    "  --screenshot FILE  render off-screen (no window, no X server) and write a PNG\n";

DesktopOptions Parse(int argc, char** argv) {
    DesktopOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a + ": needs a value");
            return argv[++i];
        };
        if (a == "--assets") {
            o.assets = value();
        } else if (a == "--save") {
            o.save = value();
        } else if (a == "--memory") {
            o.memory = true;
        } else if (a == "--screenshot") {
            o.screenshot = value();
        } else if (a == "--frames") {
            o.frames = std::stoi(value());
            if (o.frames < 1 || o.frames > 100000) throw std::invalid_argument("--frames: from 1 to 100000");
        } else if (a == "--size") {
            const std::string v = value();
            const size_t x = v.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--size: expected WxH, e.g. 540x1170");
            o.width = std::stoi(v.substr(0, x));
            o.height = std::stoi(v.substr(x + 1));
            if (o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192)
                throw std::invalid_argument("--size: each side from 16 to 8192 pixels");
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            throw std::invalid_argument("unknown option '" + a + "'");
        }
    }
    return o;
}

bool HaveDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

int PlayInWindow(game::GameSession& session, const DesktopOptions& o) {
    eng::DesktopWindow window;
    eng::WindowConfig config;
    config.width = o.width;
    config.height = o.height;
    if (!window.Create(config)) {
        std::fprintf(stderr,
                     "mowforge: cannot open a window (%s).\nPlay headless with ./play --sim, or take a "
                     "picture with ./play --screenshot FILE.png\n",
                     window.error().c_str());
        return 1;
    }
    game::GameView view(session);
    if (!view.Init()) {
        std::fprintf(stderr, "mowforge: renderer: %s\n", view.error().c_str());
        return 1;
    }
    std::vector<eng::PointerEvent> events;
    long long frames = 0;
    while (!window.shouldClose()) {
        events.clear();
        window.PollEvents(events);
        for (const auto& e : events)
            session.engine().input().Queue(e);
        session.Frame();
        view.Render(window);
        window.Present();
        if (o.stats && ++frames % 60 == 0) std::printf("%s\n", view.StatsLine().c_str());
    }
    // Every write reached the store when it was made; nothing is left to save.
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    DesktopOptions options;
    try {
        options = Parse(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mowforge: %s\n%s", e.what(), kUsage);
        return 2;
    }
    if (options.help) {
        std::printf("%s", kUsage);
        return 0;
    }
    eng::Log::SetEchoToStderr(true);
    if (options.screenshot.empty() && !HaveDisplay()) {
        std::fprintf(
            stderr, "mowforge: no display (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                    "Play headless with ./play --sim, or take a picture with ./play --screenshot FILE.png\n");
        return 1;
    }
    try {
        std::unique_ptr<eng::SettingsStore> store;
        if (options.memory) {
            store = std::make_unique<eng::MemorySettingsStore>();
        } else {
            store = eng::SqliteSettingsStore::Open(options.save.empty() ? eng::DefaultSettingsPath()
                                                                        : options.save);
        }
        game::SessionOptions session;
        session.assets = options.assets;
        session.settings = store.get();
        session.fps = 60.0f;
        session.screenWidth = options.width;
        session.screenHeight = options.height;
        game::GameSession game(session);
        if (!options.screenshot.empty()) {
            const std::string failure = game::TakeScreenshot(game, options.screenshot, options.frames,
                                                             options.width, options.height, options.stats);
            if (!failure.empty()) {
                std::fprintf(stderr, "mowforge: %s\n", failure.c_str());
                return 1;
            }
            return 0;
        }
        return PlayInWindow(game, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mowforge: %s\n", e.what());
        return 1;
    }
}
