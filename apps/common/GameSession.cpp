#include "apps/common/GameSession.h"

#include "apps/common/LawnFit.h"
#include "engine/core/Log.h"
#include "engine/core/OutOfMemory.h"
#include "game/data/GameConfig.h"
#include "game/data/Languages.h"
#include "game/data/StoredKeys.h"
#include "game/data/Words.h"
#include "game/feedback/Feedback.h"
#include "game/GameTypes.h"
#include "game/workshop/WelcomeBack.h"

#include <algorithm>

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
    if ((this->*kStartSteps[_startStepsDone])()) ++_startStepsDone;
    return _startStepsDone == std::size(kStartSteps);
}

bool GameSession::StartEngine() {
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
    return true;
}

bool GameSession::StartFeedback() {
    _feedback = std::make_unique<Feedback>(*_runtime, *_store);
    return true;
}

bool GameSession::FindConfigurationLoads() {
    RegisterGameTypes(_runtime->types());
    _configurationLoads = GameConfig::NamedInFile();
    _configurationLoadsDone = 0;
    return true;
}

bool GameSession::LoadAheadOfConfiguration() {
    // A few a step: the configuration's templates and textures are most of its reading. In the
    // order its reading loads them, so everything is made as if it loaded them itself.
    constexpr std::size_t kLoadsPerStep = 6;
    const std::size_t end = std::min(_configurationLoads.size(), _configurationLoadsDone + kLoadsPerStep);
    for (; _configurationLoadsDone < end; ++_configurationLoadsDone) {
        try {
            _engine->loader().LoadNamed(_configurationLoads[_configurationLoadsDone]);
        } catch (const std::exception&) {
            // Left to the configuration's own reading, which fails on it with its usual message.
            _configurationLoadsDone = _configurationLoads.size();
            break;
        }
    }
    return _configurationLoadsDone == _configurationLoads.size();
}

bool GameSession::StartConfiguration() {
    GameConfig::LoadOrThrow();
    // The words, before the scene's behaviours start and ask for them.
    SetSystemLanguages(_options.systemLanguages);
    const std::string setting = _store->GetText(SaveKeys::kLanguage).value_or("");
    UseLanguage(ResolveLanguage(_options.language, setting, _options.systemLanguages));
    return true;
}

bool GameSession::StartScene() {
    _engine->loader().LoadScene(_options.scene);
    // Before the first frame: the field builds its grid when it starts.
    if (_options.lawnArea) FitLawn(_runtime->scene(), *_options.lawnArea);
    return true;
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
    _options.language = CurrentLanguage(); // the player's choice in the settings included
    TearDown();
    _store->Reopen(); // after the old game is gone: its last writes stay out of a reset store
    Build();
    _engine->audio().SetDevice(std::move(device));
    _engine->audio().SetClockOffset(played);
    ++_restarts;
    _restarted.Invoke();
}

} // namespace game
