// Where the mixer's samples go: the platform's sound output, a file, or nowhere. A device that
// fails logs once and plays silent; the game goes on either way.
#pragma once

namespace eng {

class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Called once a frame after everything else: takes as many samples from `mixer` as the
    /// device needs now. `seconds` is the real time of the run so far (for devices that keep
    /// pace with the game rather than with a sound card).
    virtual void Update(Mixer& mixer, double seconds) = 0;
    /// Stops the output while the game is not shown, and resumes it.
    virtual void SetPaused(bool) {}
    /// Whether samples reach a listener (false for the null device and after a failure).
    virtual bool playing() const { return false; }
};

/// No output: headless runs and tests, or where no sound device exists.
class NullAudioDevice final : public AudioDevice {
public:
    void Update(Mixer&, double) override {}
};

} // namespace eng
