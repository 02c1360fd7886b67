// The mix written to a WAV file (mono, 16-bit PCM at the mixer's rate) in step with the run's
// time instead of a sound card's clock: the simulator's ears. The header's sizes are completed
// when the device closes; a file that cannot be written whole says so instead of ending cut.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/FileOutput.h"

#include <cstdint>
#include <filesystem>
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
    /// Completes the header and closes the file; later updates write nothing. False when the
    /// file could not be written whole (`error` says why).
    bool Close();
    /// The first write that failed ("cannot write PATH (No space left on device)"), or empty.
    const std::string& error() const { return _file.error(); }

private:
    FileOutput _file;
    std::int64_t _written = 0;
    bool _closed = false;
};

/// The samples of a mono 16-bit WAV file written by WavFileDevice; throws std::runtime_error
/// for a file of another kind.
std::vector<std::int16_t> ReadWav(const std::filesystem::path& path);

} // namespace eng
