// The browser's vibration: navigator.vibrate, where the page runs on a touch device that has it
// (Android's browsers; not iOS, not a desktop).
#pragma once

#include "engine/haptics/Vibrator.h"

namespace eng {

class WebVibrator final : public Vibrator {
public:
    bool available() const override;
    void Vibrate(std::span<const int> patternMs) override;
};

} // namespace eng
