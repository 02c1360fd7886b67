// The runtime's audio service: the mixer and the device it plays through, pumped once a frame
// after the frame's work, so the sounds a frame starts are heard from the next buffer on.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

#include <memory>

namespace eng {

class Runtime;

class AudioSystem {
public:
    /// Registers itself as `runtime`'s AudioSystem service, with the null device.
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    Mixer& mixer() { return _mixer; }
    AudioDevice& device() { return *_device; }
    /// Plays through `device` from now on (nullptr: the null device).
    void SetDevice(std::unique_ptr<AudioDevice> device);
    /// Hands the device over (to the next runtime's audio) and plays through the null one.
    std::unique_ptr<AudioDevice> TakeDevice();
    /// Seconds the device has been given so far: the run's real time plus the offset.
    double clock() const;
    /// Time played before this runtime began (for a device carried over from an earlier one).
    void SetClockOffset(double seconds) { _clockOffset = seconds; }
    /// Pauses the device, e.g. while the page is hidden.
    void SetPaused(bool paused);
    bool paused() const { return _paused; }

private:
    Runtime& _runtime;
    Mixer _mixer;
    std::unique_ptr<AudioDevice> _device;
    bool _paused = false;
    double _clockOffset = 0.0;
};

} // namespace eng
