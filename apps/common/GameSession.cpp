#include "apps/common/GameSession.h"

#include "apps/common/LawnFit.h"
#include "engine/core/Log.h"
#include "engine/core/OutOfMemory.h"
#include "game/data/GameConfig.h"
#include "game/feedback/Feedback.h"
#include "game/GameTypes.h"
#include "game/workshop/WelcomeBack.h"

namespace game {

namespace {
// Frames between tries to save what a failing store refused (about a second at 60 frames).
constexpr long long kRetryFrames = 60;
} // namespace

GameSession::GameSession(const SessionOptions& options) : _options(options), _fps(options.fps) {
    if (!options.settings && options.settingsFailure.empty())
        throw std::invalid_argument("settings: a session needs a settings store");
    _store = std::make_unique<eng::GuardedSettingsStore>(options.settings, options.settingsFailure);
    if (options.systemClock) {
        _clock = std::make_unique<eng::SystemWallClock>();
    } else {
        auto stepped = std::make_unique<eng::SteppedWallClock>(options.clockStartMs);
        _steppedClock = stepped.get();
        _clock = std::move(stepped);
    }
    if (!options.startInSteps) Build();
}

void GameSession::Build() {
    _startStepsDone = 0;
    while (!ContinueStart()) {
    }
}

bool GameSession::ContinueStart() {
    if (_startStepsDone == std::size(kStartSteps)) return true;
    (this->*kStartSteps[_startStepsDone])();
    ++_startStepsDone;
    return _startStepsDone == std::size(kStartSteps);
}

void GameSession::StartEngine() {
    const SessionOptions& options = _options;
    // A new runtime keeps no state of an earlier one: the session starts from what the store holds.
    _runtime = std::make_unique<eng::Runtime>(options.seed);
    if (options.fps > 0.0f) _runtime->SetFixedStep(1.0f / options.fps);
    _engine = std::make_unique<eng::EngineServices>(*_runtime, options.assets, *_store, options.assetFiles);
    _runtime->SetService<eng::GuardedSettingsStore>(_store.get()); // the on-screen notice reads it
    _runtime->SetService<eng::WallClock>(_clock.get());
    _engine->screen().SetSize(options.screenWidth, options.screenHeight);
    _engine->screen().SetWidestAspect(options.widestAspect);
    if (options.vibrator) _runtime->SetService<eng::Vibrator>(options.vibrator);
    if (options.copyExchange) _runtime->SetService<eng::CopyExchange>(options.copyExchange);
}

void GameSession::StartFeedback() {
    _feedback = std::make_unique<Feedback>(*_runtime, *_store);
}

void GameSession::StartConfiguration() {
    RegisterGameTypes(_runtime->types());
    GameConfig::LoadOrThrow();
}

void GameSession::StartScene() {
    _engine->loader().LoadScene(_options.scene);
    // Before the first frame: the field builds its grid when it starts.
    if (_options.lawnArea) FitLawn(_runtime->scene(), *_options.lawnArea);
}

GameSession::~GameSession() {
    _store->Retry(); // a last try for whatever a failing store still owes
    TearDown();
}

void GameSession::TearDown() {
    _engine.reset();
    _feedback.reset();
    _runtime.reset();
}

void GameSession::ThrowIfBroken() {
    if (std::optional<std::string> failure = eng::TakeOutOfMemory())
        throw SessionFault("out of memory in " + *failure);
}

void GameSession::Frame(float realSeconds) {
    if (_steppedClock) _steppedClock->Advance(_fps > 0.0f ? 1.0 / _fps : realSeconds);
    try {
        _runtime->Frame(realSeconds);
    } catch (const std::bad_alloc& e) {
        // Past the boundaries (their own report found no memory): the first note says where.
        eng::NoteIfOutOfMemory(e, "a frame");
    }
    ThrowIfBroken();
    if (++_frames % kRetryFrames == 0 && _store->HasUnsaved()) _store->Retry();
    if (_frameObserver) _frameObserver();
    if (_runtime->TakeRestartRequest()) Restart();
}

void GameSession::EndPlay() {
    SetShown(false);
}

void GameSession::SetShown(bool shown) {
    // Outside a frame, so outside the engine's boundaries: a failure is logged here, play goes on.
    try {
        auto* welcome = _runtime->scene().FindObjectOfType<WelcomeBack>();
        if (!welcome) return;
        if (shown) {
            welcome->PlayResumes();
        } else {
            welcome->PlayEnds();
        }
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("welcome back: ") + e.what());
    }
}

void GameSession::Restart() {
    // What belongs to the app rather than the run carries over: the sound device (and how far
    // it has played), the screen's size.
    std::unique_ptr<eng::AudioDevice> device = _engine->audio().TakeDevice();
    const double played = _engine->audio().clock();
    _options.screenWidth = _engine->screen().width();
    _options.screenHeight = _engine->screen().height();
    TearDown();
    _store->Reopen(); // after the old game is gone: its last writes stay out of a reset store
    Build();
    _engine->audio().SetDevice(std::move(device));
    _engine->audio().SetClockOffset(played);
    ++_restarts;
    _restarted.Invoke();
}

} // namespace game
