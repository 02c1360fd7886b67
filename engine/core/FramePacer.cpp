#include "engine/core/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
int MaxSteps(int atScaleOne, double scale) {
    return std::max(atScaleOne, static_cast<int>(std::ceil(atScaleOne * scale)));
}
} // namespace

FramePacer::FramePacer(double stepSeconds, int maxStepsPerFrame)
    : _step(stepSeconds), _maxSteps(maxStepsPerFrame), _steps(stepSeconds, maxStepsPerFrame) {}

int FramePacer::Advance(double elapsedSeconds) {
    if (_stepAsked) {
        _stepAsked = false;
        return 1;
    }
    if (_paused) return 0;
    // At a scale of 1 the real time goes in unchanged: the same frames as the plain accumulator.
    return _steps.Advance(_scale == 1.0 ? elapsedSeconds : elapsedSeconds * _scale);
}

void FramePacer::SetPaused(bool paused) {
    if (paused && !_paused) _steps = FixedStepAccumulator(_step, MaxSteps(_maxSteps, _scale));
    _paused = paused;
}

void FramePacer::Step() {
    SetPaused(true);
    _stepAsked = true;
}

void FramePacer::SetScale(double scale) {
    if (!std::isfinite(scale)) return;
    _scale = std::clamp(scale, kMinScale, kMaxScale);
    // Keeps the partial frame; a faster scale may run proportionally more frames per call.
    const double pending = _steps.pendingSeconds();
    _steps = FixedStepAccumulator(_step, MaxSteps(_maxSteps, _scale));
    _steps.Advance(pending);
}

} // namespace eng
