// The one place the game vibrates: short for a buy, medium for a merge, strong for an upgrade,
// a double tap for a refusal. Every request reads the "Haptic" switch as MultiHaptic does
// (absent or 0: off) and goes to the platform's vibrator, if it has one.
#pragma once

#include "engine/haptics/Vibrator.h"
#include "engine/settings/SettingsStore.h"

#include <span>

namespace game {

enum class HapticKind { Buy, Merge, Upgrade, Refusal };

class Haptics {
public:
    /// Milliseconds on, off, on, …; each a multiple of 8 (the phone's pulse unit).
    static std::span<const int> Pattern(HapticKind kind);
    /// Whether the "Haptic" switch is on in `store`.
    static bool On(const eng::SettingsStore& store);

    /// `store` must outlive this; `vibrator` may be null (no motor).
    Haptics(eng::SettingsStore& store, eng::Vibrator* vibrator) : _store(store), _vibrator(vibrator) {}

    /// One request: counted and passed on when the switch is on, nothing otherwise.
    void Pulse(HapticKind kind);
    /// Requests made since the start (with the switch on).
    int requests() const { return _requests; }
    /// On the first start on a touch device that can vibrate, switches vibration on (the
    /// designer's default for phones); an existing choice is kept, and a desktop never gets it.
    void DefaultOnForPhones();

private:
    eng::SettingsStore& _store;
    eng::Vibrator* _vibrator;
    int _requests = 0;
};

} // namespace game
