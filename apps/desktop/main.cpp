// mowforge: the desktop game in a resizable window, the mouse as the finger. Progress lives in
// the desktop settings store and is there again at the next start.
#include "apps/common/DesignerView.h"
#include "apps/common/GameSession.h"
#include "apps/common/GameView.h"
#include "apps/common/LiveData.h"
#include "apps/common/OffscreenView.h"
#include "apps/desktop/CopyCommand.h"
#include "apps/desktop/DesktopLog.h"
#include "apps/desktop/DesktopOptions.h"
#include "apps/desktop/DriverRoom.h"
#include "apps/desktop/ErrorScreen.h"
#include "engine/core/FileOutput.h"
#include "engine/core/Log.h"
#include "game/data/Languages.h"
#if MOWFORGE_OPENAL
#include "engine/audio/openal/OpenAlDevice.h"
#endif
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/SettingsPath.h"
#include "engine/settings/StoreFile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

using desktop::DesktopOptions;

// The titles of the error screen.
constexpr const char* kNotStarted = "mowforge could not start";
constexpr const char* kStopped = "mowforge stopped";
// The notice that progress is not being saved, on the terminal as well as on screen, once each
// time it changes.
void PrintNotice(const game::GameSession& session) {
    static std::string printed;
    const std::string& notice = session.saveNotice();
    if (notice == printed) return;
    printed = notice;
    if (!notice.empty()) std::fprintf(stderr, "mowforge: %s\n", notice.c_str());
}

// True when the GL driver may start; else says on the terminal why `what` is not drawn.
bool RoomToDraw(const char* what) {
    const std::string shortfall = desktop::DriverRoomShortfall(desktop::CurrentAddressSpace());
    if (shortfall.empty()) return true;
    std::fprintf(stderr, "mowforge: %s%s\n", what, shortfall.c_str());
    return false;
}

bool HaveDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Opens the game's window at the size asked for, or fitted to the screen without --size; false
// (said on the terminal) when it cannot.
bool OpenWindow(eng::DesktopWindow& window, const DesktopOptions& o) {
    eng::WindowConfig config;
    config.width = o.width;
    config.height = o.height;
    config.fitToScreen = !o.sizeGiven;
    if (window.Create(config)) return true;
    std::fprintf(stderr,
                 "mowforge: cannot open a window (%s).\nPlay headless with ./play --sim, or take a "
                 "picture with ./play --screenshot FILE.png\n",
                 window.error().c_str());
    return false;
}

// The game did not start (or broke in a picture's frames): the reason on the terminal and on
// the error screen, in a window until the player closes it or, for --screenshot, as the picture.
// Status 1.
int ShowStartFailure(const std::string& title, const std::string& message, const DesktopOptions& o,
                     desktop::DriverTeardown teardown = desktop::DriverTeardown::Tidy) {
    std::fprintf(stderr, "mowforge: %s\n", message.c_str());
    // Often called with the memory all gone: what cannot be drawn is said, and the status stays.
    if (!RoomToDraw("no error screen: ")) return 1;
    try {
        desktop::ErrorScreen screen(title, message);
        if (o.screenshot) {
            const std::string failure =
                desktop::SaveErrorScreen(screen, *o.screenshot, o.width, o.height, teardown);
            if (!failure.empty())
                std::fprintf(stderr, "mowforge: no picture of the error: %s\n", failure.c_str());
            return 1;
        }
        eng::DesktopWindow window; // first: outlives the renderer's GL objects
        eng::GlRenderer renderer;
        if (OpenWindow(window, o) && renderer.Init()) desktop::ShowUntilClosed(screen, renderer, window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mowforge: no error screen: %s\n", e.what());
    }
    return 1;
}

int PlayInWindow(game::GameSession& session, const DesktopOptions& o) {
    if (!RoomToDraw("")) return 1;
    eng::DesktopWindow window;
    if (!OpenWindow(window, o)) return 1;
    game::GameView view(session);
    if (!view.Init()) {
        std::fprintf(stderr, "mowforge: renderer: %s\n", view.error().c_str());
        return 1;
    }
#if MOWFORGE_OPENAL
    session.engine().audio().SetDevice(std::make_unique<eng::OpenAlDevice>());
#endif
    // The designer's view (D) takes its keys, the wheel and, with its free camera, the pointer;
    // hidden it leaves every event to the game and the frames to the real time.
    game::DesignerView designer(session, view);
    designer.SetShown(o.designer);
    std::vector<eng::PointerEvent> events;
    std::vector<int> keys;
    long long frames = 0;
    // The game steps 1/60 s at a time, as many steps as the real time since the last frame covers,
    // so a 30, 60 or 144 Hz display runs it at the same speed.
    auto last = std::chrono::steady_clock::now();
    // While the designer's view shows, a saved designer file is read again before the next frame
    // (its line, or why it did not load, under the panel); play keeps the data it started with.
    std::optional<game::LiveData> live;
    while (!window.shouldClose()) {
        if (designer.shown()) {
            if (!live) live.emplace(session);
            if (const std::string line = live->Poll(); !line.empty()) designer.SetStatus(line);
        }
        events.clear();
        window.PollEvents(events);
        keys.clear();
        window.TakeKeyPresses(keys);
        for (int key : keys)
            designer.Key(key);
        designer.Wheel(window.TakeWheel());
        designer.FilterPointer(events);
        for (const auto& e : events)
            session.engine().input().Queue(e);
        const auto now = std::chrono::steady_clock::now();
        const int due = designer.FramesDue(std::chrono::duration<double>(now - last).count());
        last = now;
        try {
            for (int i = 0; i < due; ++i)
                session.Frame();
        } catch (const game::SessionFault& e) {
            // The game cannot go on: the reason on the terminal and in the window until closed.
            std::fprintf(stderr, "mowforge: %s\n", e.what());
            desktop::ErrorScreen screen(kStopped, e.what());
            desktop::ShowUntilClosed(screen, view.renderer(), window);
            return 1;
        }
        PrintNotice(session);
        view.Render(window);
        window.Present();
        if (o.stats && ++frames % 60 == 0) std::printf("%s\n", view.StatsLine().c_str());
    }
    session.EndPlay(); // the time of last play, for the welcome back at the next start
    // Every write was committed or is retried now, for the last time; the notice says if not.
    session.store().Retry();
    PrintNotice(session);
    return 0;
}

// The store file a run plays on, or none: a screenshot and the designer's view never touch the
// player's own progress.
std::optional<std::string> StorePath(const DesktopOptions& o) {
    if (o.memory || ((o.screenshot || o.designer) && !o.save)) return std::nullopt;
    return o.save ? *o.save : eng::DefaultSettingsPath();
}

} // namespace

int main(int argc, char** argv) {
    desktop::CapAllocatorArenas(); // before the driver starts its threads
    DesktopOptions options;
    try {
        options = desktop::ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mowforge: %s\n(mowforge --help lists every option)\n", e.what());
        return 2;
    }
    if (options.help) {
        std::printf("%s", desktop::DesktopUsage());
        return 0;
    }
    eng::FailWritesPastTheFileSizeLimit();
    if (options.exportTo || options.importFrom) {
        try {
            const std::string store = options.save ? *options.save : eng::DefaultSettingsPath();
            return options.exportTo
                       ? desktop::RunCopyCommand(desktop::CopyDirection::Export, *options.exportTo, store)
                       : desktop::RunCopyCommand(desktop::CopyDirection::Import, *options.importFrom, store);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "mowforge: %s\n", e.what());
            return 1;
        }
    }
    if (!options.screenshot && !HaveDisplay()) {
        std::fprintf(
            stderr, "mowforge: no display (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                    "Play headless with ./play --sim, or take a picture with ./play --screenshot FILE.png\n");
        return 1;
    }
    try {
        const std::optional<std::string> path = StorePath(options);
        // Held until the process ends: two copies on one store would overwrite each other. Taken
        // before anything is written (the log is emptied at each start): a copy turned away
        // leaves the running copy's files as they were.
        std::unique_ptr<eng::StoreFile> file;
        if (path) {
            file = std::make_unique<eng::StoreFile>(*path);
            if (file->inUse()) {
                std::fprintf(stderr, "mowforge: %s\n", file->InUseMessage().c_str());
                return 3;
            }
        }
        std::string logPath;
        try {
            logPath = eng::DefaultLogPath();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "mowforge: warning: %s; no log file, warnings and errors still show here\n",
                         e.what());
        }
        const desktop::DesktopLog log(logPath, options.verbose);
        // A store that cannot be opened leaves play in memory with the reason, which the window
        // then shows: the game never stops for it.
        eng::MemorySettingsStore memory;
        if (file) file->Open();
        game::SessionOptions session;
        session.assets = options.assets;
        session.settings = file ? &file->store() : &memory;
        session.settingsFailure = file ? file->failure() : std::string();
        session.fps = 60.0f;
        session.screenWidth = options.width;
        session.screenHeight = options.height;
        session.lawnArea = options.lawn;
        session.systemClock = true;
        session.language = options.language.value_or("");
        session.systemLanguages = game::EnvironmentLanguageTags(std::getenv("LANGUAGE"),
                                                                std::getenv("LC_ALL"), std::getenv("LANG"));
        game::GameSession game(session);
        PrintNotice(game);
        if (options.screenshot) {
            if (!RoomToDraw("no picture: ")) return 1;
            const std::string failure =
                game::TakeScreenshot(game, *options.screenshot, options.frames, options.width, options.height,
                                     options.stats, options.designer);
            if (!failure.empty()) {
                std::fprintf(stderr, "mowforge: %s\n", failure.c_str());
                return 1;
            }
            return 0;
        }
        return PlayInWindow(game, options);
    } catch (const game::SessionFault& e) {
        // Only out of memory stops a session that started.
        return ShowStartFailure(kStopped, e.what(), options, desktop::DriverTeardown::Leave);
    } catch (const std::bad_alloc& e) {
        return ShowStartFailure(kNotStarted, e.what(), options, desktop::DriverTeardown::Leave);
    } catch (const std::exception& e) {
        return ShowStartFailure(kNotStarted, e.what(), options);
    }
}
