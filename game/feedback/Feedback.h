// What the player hears and feels: the game's code says what happened (a buy, a merge, a coin,
// the mower's speed), this decides how it sounds and vibrates. One lives for each session as a
// runtime service; without one (unit tests of other subsystems) every call does nothing.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/haptics/Vibrator.h"
#include "engine/settings/SettingsStore.h"
#include "game/feedback/GameSounds.h"
#include "game/feedback/Haptics.h"

#include <cstdint>
#include <string_view>

namespace eng {
class AudioSystem;
}

namespace game {

enum class Cue {
    Buy,     ///< a part was bought
    Merge,   ///< two parts merged; the amount is the new level
    Upgrade, ///< a part was dropped onto the mower
    Refuse,  ///< a drop or a purchase was refused
    Trash,   ///< a part went into the trashcan
    Boost,   ///< the speed boost started
    Earn,    ///< a blade earned; the amount is the money
    InGrass, ///< a blade is in uncut grass
};

class Feedback {
public:
    /// Settings key of the sound switch (32-bit integer; absent counts as on).
    static constexpr std::string_view kSoundKey = "Sound";

    /// Makes the sounds in `runtime`'s AudioSystem (if it has one), finds its Vibrator, and
    /// registers itself as its Feedback service. `store` must outlive it.
    Feedback(eng::Runtime& runtime, eng::SettingsStore& store);
    ~Feedback();
    Feedback(const Feedback&) = delete;
    Feedback& operator=(const Feedback&) = delete;

    /// The current runtime's Feedback, or nullptr.
    static Feedback* Current();
    /// Tells the current session's feedback that `cue` happened.
    static void Send(Cue cue, std::int32_t amount = 0);
    /// The mower moves at `speed` (units per second); `boost` while the speed boost runs. Call
    /// every frame: the hum falls silent in a frame without it.
    static void Drive(float speed, bool boost);

    void On(Cue cue, std::int32_t amount);
    bool soundOn() const;
    /// Writes "Sound" (1 or 0) and mutes or unmutes the mixer.
    void SetSoundOn(bool on);
    bool vibrationOn() const { return Haptics::On(_store); }
    /// Writes "Haptic" (1 or 0).
    void SetVibrationOn(bool on);
    /// Reads the switches again (after the store was cleared).
    void Refresh();
    Haptics& haptics() { return _haptics; }

private:
    void Frame();
    void PlayCoin(double now);

    eng::Runtime& _runtime;
    eng::SettingsStore& _store;
    eng::AudioSystem* _audio;
    GameSounds _sounds;
    Haptics _haptics;
    float _driveSpeed = 0.0f;
    bool _driveBoost = false;
    bool _driven = false;
    double _grassUntil = -1.0;
    double _nextCoin = 0.0;
    std::int64_t _pendingCoins = 0;
};

} // namespace game
