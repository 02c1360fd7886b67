// The mix written to a WAV file (mono, 16-bit PCM at the mixer's rate) in step with the run's
// time instead of a sound card's clock: the simulator's ears. The header's sizes are completed
// when the device closes.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace eng {

class WavFileDevice final : public AudioDevice {
public:
    /// Opens `path` for writing; throws std::runtime_error naming it when that fails.
    explicit WavFileDevice(const std::filesystem::path& path);
    ~WavFileDevice() override;

    /// Mixes up to `seconds` × the rate samples in all.
    void Update(Mixer& mixer, double seconds) override;
    bool playing() const override { return true; }
    std::int64_t samplesWritten() const { return _written; }
    /// Completes the header; later updates write nothing.
    void Close();

private:
    std::ofstream _file;
    std::filesystem::path _path;
    std::int64_t _written = 0;
};

/// The samples of a mono 16-bit WAV file written by WavFileDevice; throws std::runtime_error
/// for a file of another kind.
std::vector<std::int16_t> ReadWav(const std::filesystem::path& path);

} // namespace eng
