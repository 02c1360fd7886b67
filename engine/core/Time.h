// Frame timing: frame time, game time, unscaled time and the time scale.
#pragma once

namespace eng {

struct Time {
    float deltaTime = 0.0f;         ///< scaled seconds of this frame
    float unscaledDeltaTime = 0.0f; ///< real seconds of this frame
    double time = 0.0;              ///< scaled seconds since the start
    double unscaledTime = 0.0;      ///< real seconds since the start
    float timeScale = 1.0f;         ///< factor from real to game time; 0 pauses game time
    long long frameCount = 0;       ///< frames completed so far

    /// Advances by `realSeconds` of real time.
    void Advance(float realSeconds) {
        unscaledDeltaTime = realSeconds;
        deltaTime = realSeconds * timeScale;
        unscaledTime += realSeconds;
        time += deltaTime;
    }
};

} // namespace eng
