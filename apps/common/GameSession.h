// One running game: the runtime with the engine's systems, the game's behaviour types, the
// configuration and the designer's scene. Every app (desktop, browser, simulator) owns one and
// calls the same `Frame`, so a scripted run in the simulator is the same run as on a phone.
#pragma once

#include "engine/assets/SceneLoader.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/core/WallClock.h"
#include "engine/haptics/Vibrator.h"
#include "engine/runtime/EngineServices.h"
#include "engine/settings/CopyExchange.h"
#include "engine/settings/GuardedSettingsStore.h"
#include "engine/settings/SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

class Feedback;

struct SessionOptions {
    std::filesystem::path assets;           ///< the assets folder
    eng::SettingsStore* settings = nullptr; ///< where progress is kept (not owned)
    /// Why there is no `settings` (the store could not be opened, in plain words): the session
    /// then keeps progress in memory and shows the notice.
    std::string settingsFailure;
    std::uint64_t seed = 1;            ///< every random draw of the run comes from it
    float fps = 60.0f;                 ///< frames per second of the fixed step (0: real time)
    std::optional<eng::Vec2> lawnArea; ///< another size for the whole lawn (x by z), for scale runs
    std::int32_t screenWidth = 1080;   ///< pixels
    std::int32_t screenHeight = 2340;
    /// The widest proportions (width over height) the game is shown at: it is laid out for a
    /// phone held upright and still reads on a tablet held upright, up to 3:4 (the browser page's
    /// column has the same). A wider screen shows it in a centred 3:4 column as tall as the
    /// screen; 0 fills any screen.
    float widestAspect = 0.75f;
    const char* scene = "Main";
    eng::Vibrator* vibrator = nullptr; ///< the device's vibration motor, if any (not owned)
    /// The device's way to hand the player copies of the progress and take them back, if any
    /// (not owned): the settings panel offers copies only with one.
    eng::CopyExchange* copyExchange = nullptr;
    /// With a cache, each asset file is read once for every session that shares it (not owned):
    /// a batch of runs plays one configuration even if a file changes meanwhile.
    eng::AssetFileCache* assetFiles = nullptr;
    /// The wall clock (what time away is measured with): the system's, or, when false, a clock
    /// that starts at `clockStartMs` and moves on with the frames' real time only, so a run plays
    /// the same whenever it is played (the simulator, tests, the determinism check).
    bool systemClock = false;
    std::int64_t clockStartMs = kClockStartMs;
    /// The language the command line chose ("de"; empty: none), over the player's setting.
    std::string language;
    /// The system's or browser's preferred languages, most wanted first ("de_DE.UTF-8", "pt-BR"),
    /// which the setting "auto" follows; none: English.
    std::vector<std::string> systemLanguages;
    /// The stepped clock's start when nothing else is given: 2026-01-01 00:00 UTC.
    static constexpr std::int64_t kClockStartMs = 1767225600000;
    /// The session is built by `ContinueStart`, one step a call, instead of by its constructor:
    /// for the browser, whose page must not be held for long while a slow phone starts.
    bool startInSteps = false;
};

/// A frame that broke the run (a callback ran out of memory): the app stops and says so.
class SessionFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameSession {
public:
    /// Loads the configuration and the scene; throws with a clear message when either is faulty.
    /// With `options.startInSteps` it only keeps the options, and `ContinueStart` builds it.
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Runs one frame (of the fixed step, or of `realSeconds` without one). Throws SessionFault
    /// naming the callback when one ran out of memory: the frame's failures are otherwise logged
    /// and play goes on, but a run short of memory is not one to go on with.
    /// When the game asked for a restart during it (a reset of the progress), the scene starts
    /// afresh from the store.
    void Frame(float realSeconds = 0.0f);
    /// Throws SessionFault when a callback ran out of memory since the last check; for the
    /// callbacks an app runs outside `Frame` (starting the scene early, say).
    void ThrowIfBroken();
    /// Called after every frame from now on (empty: nobody), e.g. to draw each frame off-screen.
    void SetFrameObserver(std::function<void()> observer) { _frameObserver = std::move(observer); }
    /// Runs the next step of the start (the engine, the sounds, the configuration, the scene):
    /// true once the session is whole, and then at every later call. Throws as the constructor
    /// would; nothing else of the session may be used before it returned true.
    bool ContinueStart();
    /// Builds the runtime, the engine and the scene anew, keeping the sound device, the screen
    /// size and the language in use. References into the old runtime are gone afterwards.
    void Restart();
    /// Play ends here (the window closes, the run ends, the page is hidden): the game writes the
    /// time of last play.
    void EndPlay();
    /// The page was hidden (false) or is shown again (true): hiding ends play, showing it again
    /// welcomes the player back when they were away long enough.
    void SetShown(bool shown);
    /// The wall clock the game reads.
    const eng::WallClock& clock() const { return *_clock; }
    /// Restarts so far; apps that keep something of the scene's compare it.
    int restarts() const { return _restarts; }
    /// Raised after each restart, once the new scene is there (and `restarts` counts it): what
    /// follows objects of the scene finds the new ones.
    eng::Event<>& restarted() { return _restarted; }

    eng::Runtime& runtime() { return *_runtime; }
    /// What the session was started with (the assets folder, the scene file's name, ...).
    const SessionOptions& options() const { return _options; }
    /// The cache the next restarts read the asset files through (not owned; it must outlive them),
    /// e.g. one holding the very bytes a reload checked.
    void SetAssetFiles(eng::AssetFileCache* files) { _options.assetFiles = files; }
    eng::EngineServices& engine() { return *_engine; }
    Feedback& feedback() { return *_feedback; }
    float fps() const { return _fps; }
    /// The store the game writes to, in front of the app's one.
    eng::GuardedSettingsStore& store() { return *_store; }
    /// "Progress is not being saved: <reason>" while progress is not saved, else empty.
    const std::string& saveNotice() const { return _store->Notice(); }

private:
    void Build();
    // The steps of the start; each returns whether it is done (false: call it again).
    bool StartEngine();
    bool StartFeedback();
    bool FindConfigurationLoads();
    bool LoadAheadOfConfiguration();
    bool StartConfiguration();
    bool StartScene();
    void TearDown();

    /// The start, step by step, in the order it runs.
    static constexpr bool (GameSession::*kStartSteps[])() = {&GameSession::StartEngine,
                                                             &GameSession::StartFeedback,
                                                             &GameSession::FindConfigurationLoads,
                                                             &GameSession::LoadAheadOfConfiguration,
                                                             &GameSession::StartConfiguration,
                                                             &GameSession::StartScene};
    std::size_t _startStepsDone = 0;
    /// The templates and assets the configuration names, and how many are loaded ahead of it.
    std::vector<eng::SceneLoader::Named> _configurationLoads;
    std::size_t _configurationLoadsDone = 0;

    SessionOptions _options;
    int _restarts = 0;
    std::unique_ptr<eng::GuardedSettingsStore> _store; ///< kept across restarts
    std::unique_ptr<eng::WallClock> _clock;            ///< kept across restarts
    eng::SteppedWallClock* _steppedClock = nullptr;    ///< `_clock` when it is stepped
    std::unique_ptr<eng::Runtime> _runtime;
    std::unique_ptr<eng::EngineServices> _engine;
    std::unique_ptr<Feedback> _feedback;
    float _fps;
    long long _frames = 0;
    std::function<void()> _frameObserver;
    eng::Event<> _restarted;
};

} // namespace game
