#include "game/feedback/Feedback.h"

#include "engine/audio/AudioSystem.h"
#include "game/feedback/MultiHaptic.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Coins tick at most this often, however many blades earn at once.
constexpr double kCoinInterval = 0.125;
// A blade's touch keeps the rustle going this long.
constexpr double kRustleHold = 0.3;

constexpr float kHumGain = 0.22f, kHumBoostGain = 0.3f, kRustleGain = 0.14f;
// The whole mix: loud enough on a phone's speaker; the mixer's limiter keeps the peaks.
constexpr float kMasterGain = 1.4f;

// Idle at about 0.7 of the hum's made pitch, rising with the square root of the speed.
float HumPitch(float speed, bool boost) {
    const float p = 0.7f + 0.3f * std::sqrt(std::max(0.0f, speed) / 2.0f);
    return std::min(2.0f, p * (boost ? 1.15f : 1.0f));
}

} // namespace

Feedback::Feedback(eng::Runtime& runtime, eng::SettingsStore& store)
    : _runtime(runtime), _store(store), _audio(runtime.Service<eng::AudioSystem>()),
      _haptics(store, runtime.Service<eng::Vibrator>()) {
    if (_audio) {
        _sounds = GameSounds::Make(_audio->mixer());
        _audio->mixer().SetMasterGain(kMasterGain);
    }
    _haptics.DefaultOnForPhones();
    Refresh();
    runtime.SetService<Feedback>(this);
    // Stage work lives as long as the runtime; the check keeps a feedback that is gone from
    // being called (it is compared, never reached through).
    runtime.AddStageWork(eng::FrameStage::Tweens, [this, &runtime] {
        if (runtime.Service<Feedback>() == this) Frame();
    });
}

Feedback::~Feedback() {
    if (_runtime.Service<Feedback>() == this) _runtime.SetService<Feedback>(nullptr);
}

Feedback* Feedback::Current() {
    eng::Runtime* rt = eng::Runtime::Current();
    return rt ? rt->Service<Feedback>() : nullptr;
}

void Feedback::Send(Cue cue, std::int32_t amount) {
    if (Feedback* f = Current()) f->On(cue, amount);
}

void Feedback::Drive(float speed, bool boost) {
    if (Feedback* f = Current()) {
        f->_driveSpeed = speed;
        f->_driveBoost = boost;
        f->_driven = true;
    }
}

bool Feedback::soundOn() const {
    return _store.GetInt(kSoundKey).value_or(1) != 0;
}

void Feedback::SetSoundOn(bool on) {
    _store.SetInt(kSoundKey, on ? 1 : 0);
    Refresh();
}

void Feedback::SetVibrationOn(bool on) {
    _store.SetInt(MultiHaptic::kHapticKey, on ? 1 : 0);
}

void Feedback::Refresh() {
    if (_audio) _audio->mixer().SetMuted(!soundOn());
}

void Feedback::On(Cue cue, std::int32_t amount) {
    eng::Mixer* mixer = _audio ? &_audio->mixer() : nullptr;
    auto play = [&](eng::SoundId id, float gain, float pitch = 1.0f) {
        if (mixer) mixer->Play(id, gain, pitch);
    };
    switch (cue) {
    case Cue::Buy:
        play(_sounds.buy, 0.5f);
        _haptics.Pulse(HapticKind::Buy);
        break;
    case Cue::Merge:
        // Each level a major third higher than the last.
        play(_sounds.merge, 0.5f,
             std::pow(2.0f, static_cast<float>(std::clamp(amount, 2, 8) - 2) * 4.0f / 12.0f));
        _haptics.Pulse(HapticKind::Merge);
        break;
    case Cue::Upgrade:
        play(_sounds.upgrade, 0.55f);
        _haptics.Pulse(HapticKind::Upgrade);
        break;
    case Cue::Refuse:
        play(_sounds.knock, 0.6f);
        _haptics.Pulse(HapticKind::Refusal);
        break;
    case Cue::Trash:
        play(_sounds.trash, 0.5f);
        break;
    case Cue::Boost:
        play(_sounds.boost, 0.5f);
        break;
    case Cue::Earn:
        _pendingCoins += std::max(0, amount);
        PlayCoin(_runtime.time().unscaledTime);
        break;
    case Cue::InGrass:
        _grassUntil = _runtime.time().unscaledTime + kRustleHold;
        break;
    }
}

void Feedback::PlayCoin(double now) {
    if (_pendingCoins <= 0 || now < _nextCoin) return;
    // Bigger amounts ring higher: a fifth up at a thousand.
    const float bright = std::log10(static_cast<float>(_pendingCoins) + 1.0f);
    const float pitch = std::min(1.8f, 1.0f + 0.17f * bright);
    if (_audio) _audio->mixer().Play(_sounds.coin, std::min(0.4f, 0.22f + 0.04f * bright), pitch);
    _pendingCoins = 0;
    _nextCoin = now + kCoinInterval;
}

void Feedback::Frame() {
    const eng::Time& time = _runtime.time();
    PlayCoin(time.unscaledTime); // coins held back by the limit sound at the next free moment
    if (!_audio) return;
    eng::Mixer& mixer = _audio->mixer();
    // Paused game time (the settings panel) stops the mower, and so its sound.
    const bool moving = _driven && time.timeScale > 0.0f;
    mixer.SetLoop(_sounds.hum, moving ? (_driveBoost ? kHumBoostGain : kHumGain) : 0.0f,
                  HumPitch(_driveSpeed, _driveBoost));
    const bool inGrass = moving && time.unscaledTime < _grassUntil;
    mixer.SetLoop(_sounds.rustle, inGrass ? kRustleGain : 0.0f, 1.0f);
    _driven = false;
}

} // namespace game
