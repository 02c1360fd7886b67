// The device's vibration motor as a runtime service. Platforms that have one install an
// implementation (the browser's navigator.vibrate, Android's system vibrator); the desktop and
// the simulator install none, and the game then simply does not vibrate.
#pragma once

#include <span>

namespace eng {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    /// Whether this device can vibrate and is played by touch (a phone, not a desktop browser).
    virtual bool available() const = 0;
    /// Vibrates in a pattern of milliseconds: on, off, on, … A failing motor is not an error
    /// of the game: implementations swallow and log their failures.
    virtual void Vibrate(std::span<const int> patternMs) = 0;
};

} // namespace eng
