#include "engine/audio/AudioSystem.h"

#include "engine/core/Runtime.h"

namespace eng {

AudioSystem::AudioSystem(Runtime& runtime) : _runtime(runtime), _device(std::make_unique<NullAudioDevice>()) {
    runtime.SetService<AudioSystem>(this);
    // Last in the frame: the frame's behaviours, taps and delayed calls have started their sounds.
    // Stage work lives as long as the runtime; the check keeps a system that is gone from being
    // called (it is compared, never reached through).
    runtime.AddStageWork(FrameStage::Render, [this, &runtime] {
        if (runtime.Service<AudioSystem>() == this) _device->Update(_mixer, clock());
    });
}

AudioSystem::~AudioSystem() {
    if (_runtime.Service<AudioSystem>() == this) _runtime.SetService<AudioSystem>(nullptr);
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    _device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    _device->SetPaused(_paused);
}

std::unique_ptr<AudioDevice> AudioSystem::TakeDevice() {
    std::unique_ptr<AudioDevice> device = std::move(_device);
    _device = std::make_unique<NullAudioDevice>();
    return device;
}

double AudioSystem::clock() const {
    return _clockOffset + _runtime.time().unscaledTime;
}

void AudioSystem::SetPaused(bool paused) {
    _paused = paused;
    _device->SetPaused(paused);
}

} // namespace eng
