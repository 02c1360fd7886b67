// The mixer's samples through OpenAL: OpenAL Soft on the desktop, emscripten's OpenAL over Web
// Audio in the browser. One streaming source is fed a small ring of buffers once a frame. When
// the device cannot open or fails later, it says so once in the log and plays silent.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <array>
#include <cstdint>
#include <string>

namespace eng {

class OpenAlDevice final : public AudioDevice {
public:
    static constexpr int kBuffers = 4;
    static constexpr int kBufferSamples = 1024; ///< about 23 ms each at the mixer's rate

    OpenAlDevice();
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    void Update(Mixer& mixer, double seconds) override;
    void SetPaused(bool paused) override;
    bool playing() const override { return _ok; }

private:
    void Fail(const std::string& what);
    void Release();

    void* _device = nullptr;  ///< ALCdevice
    void* _context = nullptr; ///< ALCcontext
    unsigned _source = 0;
    std::array<unsigned, kBuffers> _buffers{};
    std::array<std::int16_t, kBufferSamples> _block{};
    bool _ok = false;
    bool _paused = false;
};

} // namespace eng
