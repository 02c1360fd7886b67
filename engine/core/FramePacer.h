// How many frames a paced loop runs for the real time that passed, with a tool's hold on time:
// paused (none), one frame at a time, or a time scale. Every clock of a run (game time, the
// real-time delays, the tweens, the wall clock stepped with the frames) moves only by the frames
// it runs, so scaling the frames scales them all alike, and each frame stays the fixed step a
// run is the same with.
#pragma once

#include "engine/core/FixedStepAccumulator.h"

namespace eng {

class FramePacer {
public:
    /// The slowest and the fastest time scale.
    static constexpr double kMinScale = 1.0 / 16.0;
    static constexpr double kMaxScale = 4.0;

    /// Frames of `stepSeconds` each, at most `maxStepsPerFrame` per call at a scale of 1 (more
    /// at a larger scale, in proportion), as FixedStepAccumulator.
    explicit FramePacer(double stepSeconds, int maxStepsPerFrame = 5);

    /// The frames to run now for `elapsedSeconds` of real time: none while paused (the time is
    /// not kept for later), a step asked for runs exactly one frame, and otherwise the frames the
    /// scaled time covers.
    int Advance(double elapsedSeconds);

    bool paused() const { return _paused; }
    /// Pausing forgets a partial frame, so going on starts from a whole one.
    void SetPaused(bool paused);
    /// Asks for one frame at the next `Advance`, and pauses.
    void Step();
    double scale() const { return _scale; }
    /// Clamped to [kMinScale, kMaxScale]; a value that is not a number keeps the scale.
    void SetScale(double scale);

private:
    double _step;
    int _maxSteps;
    FixedStepAccumulator _steps;
    double _scale = 1.0;
    bool _paused = false;
    bool _stepAsked = false;
};

} // namespace eng
