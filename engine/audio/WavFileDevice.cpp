/*
 * Turns mixer output into a WAV file whose length follows the time passed to each update. The
 * constructor writes a header that claims no samples, updates append blocks until the file has
 * caught up, and closing writes the header again at offset 0 with the real sizes. `_written` ties
 * these steps together: it decides how much to mix next and what the final header states.
 * `ReadWav` takes such a file back into samples.
 */
#include "engine/audio/WavFileDevice.h"

#include "engine/audio/Mixer.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace eng {

namespace {

constexpr std::int64_t kHeaderBytes = 44;

void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// The result is 44 bytes for any count, so the final header covers the first one exactly. The RIFF
// size counts what follows its own field: 1000 samples give a data size of 2000 and a RIFF size of
// 2036.
std::string Header(std::int64_t samples) {
    const auto data = static_cast<std::uint32_t>(samples * 2);
    std::string h = "RIFF";
    Put32(h, 36 + data);
    h += "WAVEfmt ";
    Put32(h, 16);
    Put16(h, 1); // PCM
    Put16(h, 1); // mono
    Put32(h, kAudioRate);
    Put32(h, kAudioRate * 2);
    Put16(h, 2);
    Put16(h, 16);
    h += "data";
    Put32(h, data);
    return h;
}

std::uint32_t Get32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

WavFileDevice::WavFileDevice(const std::filesystem::path& path) : _file(path) {
    if (!_file.ok()) throw std::runtime_error(_file.error());
    _file.Write(Header(0));
}

WavFileDevice::~WavFileDevice() {
    Close();
}

void WavFileDevice::Update(Mixer& mixer, double seconds) {
    if (_closed) return;
    // The target is a total since the start, not a step, so rounding errors do not add up from
    // frame to frame. With nothing written and a target of 2500, the loop mixes 1024, 1024 and 452
    // samples.
    const auto target = static_cast<std::int64_t>(std::llround(seconds * kAudioRate));
    std::array<std::int16_t, 1024> block;
    while (_written < target) {
        const int n = static_cast<int>(std::min<std::int64_t>(block.size(), target - _written));
        mixer.Mix(block.data(), n);
        // Little-endian on every platform we build for; the header says so. After a failed
        // write the mix goes on, as the game's time does, and nothing more is written.
        _file.Write(
            std::string_view(reinterpret_cast<const char*>(block.data()), static_cast<size_t>(n) * 2));
        _written += n;
    }
}

bool WavFileDevice::Close() {
    if (!_closed) {
        // Set first, so the destructor's call after an explicit one leaves the finished file
        // alone.
        _closed = true;
        _file.WriteAt(0, Header(_written));
        _file.Close();
    }
    return _file.ok();
}

std::vector<std::int16_t> ReadWav(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The size test comes first because the other tests read fixed offsets. A file that cannot be
    // opened reads as empty and ends in the same error.
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVEfmt ", 8) != 0 || bytes[22] != 1 || bytes[34] != 16)
        throw std::runtime_error(path.string() + " is not a mono 16-bit WAV file");
    const std::uint32_t data = Get32(bytes.data() + 40);
    // Keeps the copy below within the bytes read; bytes after the samples are ignored.
    if (data > bytes.size() - kHeaderBytes) throw std::runtime_error(path.string() + " is cut short");
    std::vector<std::int16_t> samples(data / 2);
    std::memcpy(samples.data(), bytes.data() + kHeaderBytes, samples.size() * 2);
    return samples;
}

} // namespace eng
