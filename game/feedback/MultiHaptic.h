// Short vibration pulses through the phone's system vibrator, reached over the engine's Java bridge.
// The pulse length is a multiple of 8 ms and is gated by the stored "Haptic" switch. Every
// operation is class-level; what they share (the bridge, the store, the handles) is kept by the
// running runtime: the platform binds the bridge and the settings store once it has made the
// runtime, before the game runs, and the runtime's end releases the handles.
#pragma once

#include "engine/platform/java/JavaBridge.h"
#include "engine/settings/SettingsStore.h"

#include <cstdint>
#include <string_view>

namespace game {

class MultiHaptic {
public:
    /// JNI name of our Android player class; its static field "currentActivity" holds the activity.
    static constexpr std::string_view kPlayerClass = "org/mowforge/GameActivity";
    /// JNI type of the "currentActivity" field.
    static constexpr std::string_view kActivitySignature = "Landroid/app/Activity;";
    /// Settings key of the vibration switch (32-bit integer, absent counts as off).
    static constexpr std::string_view kHapticKey = "Haptic";

    /// Makes `bridge` and `store` the environment of every later call in the running runtime
    /// (std::logic_error when none runs); both must stay alive until `Unbind`, the next `Bind` or
    /// the runtime's end. Handles from an earlier binding are released through its bridge, and
    /// the next operation looks the activity and vibrator up again.
    static void Bind(eng::JavaBridge& bridge, const eng::SettingsStore& store);
    /// Releases the handles and forgets the environment; operations then raise `std::logic_error`.
    static void Unbind();

    /// A pulse of `h` × 8 ms (computed in 32 bits) when the "Haptic" setting is not 0.
    static void HapTic(std::int32_t h);
    /// Vibrates for `milliseconds`.
    static void Vibrate(std::int64_t milliseconds);
    /// Stops a running vibration (harmless when none runs).
    static void Cancel();
    /// Always true: the class only talks to Android.
    static bool IsAndroid();

    /// Handle of the player class; null until the first operation has run.
    static eng::JavaRef PlayerClass() { return Held(&State::_playerClass); }
    /// Handle of the running activity; null until the first operation has run.
    static eng::JavaRef CurrentActivity() { return Held(&State::_currentActivity); }
    /// Handle of the system vibrator service; null until the first operation has run.
    static eng::JavaRef Vibrator() { return Held(&State::_vibrator); }

private:
    /// The environment and handles of one runtime; released when it goes.
    struct State {
        ~State() { Release(); }
        /// Releases the handles through the bridge and forgets the environment.
        void Release();

        eng::JavaBridge* _bridge = nullptr;
        const eng::SettingsStore* _store = nullptr;
        bool _ready = false;
        eng::JavaRef _playerClass;
        eng::JavaRef _currentActivity;
        eng::JavaRef _vibrator;
    };
    /// The running runtime's state, or nullptr before its first `Bind`.
    static State* Find();
    /// One of the running runtime's handles (null when it has none).
    static eng::JavaRef Held(eng::JavaRef State::*handle);
    /// The bound state with its handles looked up; std::logic_error before `Bind`.
    static State& Ready();
};

} // namespace game
