#include "engine/core/FixedStepAccumulator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

FixedStepAccumulator::FixedStepAccumulator(double stepSeconds, int maxStepsPerFrame)
    : _step(stepSeconds), _maxSteps(maxStepsPerFrame) {
    if (!(stepSeconds > 0.0) || !std::isfinite(stepSeconds))
        throw std::invalid_argument("stepSeconds: must be a positive number of seconds");
    if (maxStepsPerFrame < 1) throw std::invalid_argument("maxStepsPerFrame: must be at least 1");
}

int FixedStepAccumulator::Advance(double elapsedSeconds) {
    if (std::isfinite(elapsedSeconds) && elapsedSeconds > 0.0) _pending += elapsedSeconds;
    // A frame that lands a hair short of a step boundary (a 60 Hz display against a 1/60 s step,
    // measured with a little jitter) still takes its step rather than skip it and double later.
    constexpr double kSlack = 1e-4;
    int steps = static_cast<int>(std::floor((_pending + _step * kSlack) / _step));
    if (steps > _maxSteps) {
        _dropped += _pending - _maxSteps * _step;
        _pending = _maxSteps * _step;
        steps = _maxSteps;
    }
    _pending = std::max(0.0, _pending - steps * _step);
    return steps;
}

} // namespace eng
