// Real time into fixed steps: a loop paced by the display (30, 60, 144 Hz or whatever it is) adds
// the time each of its frames took and runs as many fixed steps as that time covers, so the game
// runs at the same speed on every display: no step on some frames of a fast display, two or more
// on a slow one. After a stall (a dragged window, a debugger, a laptop waking) at most a few steps
// run and the rest of the lost time is dropped, so the game resumes instead of racing ahead.
#pragma once

namespace eng {

class FixedStepAccumulator {
public:
    /// Steps of `stepSeconds` (above 0), at most `maxStepsPerFrame` (at least 1) per frame.
    explicit FixedStepAccumulator(double stepSeconds, int maxStepsPerFrame = 5);

    /// Adds `elapsedSeconds` of real time (a negative or non-finite value counts as none) and
    /// answers the number of steps to run now; the time they do not cover is kept for the next
    /// frames, except beyond `maxStepsPerFrame` steps, which is dropped.
    int Advance(double elapsedSeconds);

    double stepSeconds() const { return _step; }
    /// Real time kept that no step has covered yet, in seconds (less than one step).
    double pendingSeconds() const { return _pending; }
    /// Seconds of real time dropped after stalls so far.
    double droppedSeconds() const { return _dropped; }

private:
    double _step;
    int _maxSteps;
    double _pending = 0.0;
    double _dropped = 0.0;
};

} // namespace eng
