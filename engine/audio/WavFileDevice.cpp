/*
 * Writes mixed samples to a file behind a fixed 44-byte WAV header, and reads such a file back.
 * The constructor writes a header for zero samples, `Update` appends what the run's time asks for,
 * and `Close` goes back to rewrite the header from the count in `_written`. The destructor calls
 * `Close`, so an explicit call is needed only to finish the file earlier.
 */
#include "engine/audio/WavFileDevice.h"

#include "engine/audio/Mixer.h"

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace eng {

namespace {

constexpr std::int64_t kHeaderBytes = 44;

// Shifts pick the bytes lowest first, so the header is little-endian whatever the host's byte
// order.
void Put32(std::ofstream& f, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    f.write(reinterpret_cast<const char*>(b), 4);
}

void Put16(std::ofstream& f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    f.write(reinterpret_cast<const char*>(b), 2);
}

void WriteHeader(std::ofstream& f, std::int64_t samples) {
    const auto data = static_cast<std::uint32_t>(samples * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first eight bytes: 44 - 8 = 36, plus the data. 1000 samples
    // give 2000 data bytes and 2036 here.
    Put32(f, 36 + data);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1); // PCM
    Put16(f, 1); // mono
    Put32(f, kAudioRate);
    Put32(f, kAudioRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, data);
}

std::uint32_t Get32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

WavFileDevice::WavFileDevice(const std::filesystem::path& path)
    : _file(path, std::ios::binary | std::ios::trunc), _path(path) {
    if (!_file) throw std::runtime_error("cannot write the sound file " + path.string());
    WriteHeader(_file, 0);
}

WavFileDevice::~WavFileDevice() {
    Close();
}

void WavFileDevice::Update(Mixer& mixer, double seconds) {
    if (!_file.is_open()) return;
    // Computed from the total time, so rounding does not build up over many updates; a time that
    // has not advanced writes nothing.
    const auto target = static_cast<std::int64_t>(std::llround(seconds * kAudioRate));
    std::array<std::int16_t, 1024> block;
    while (_written < target) {
        // With 3000 samples written and a target of 5500, the blocks are 1024, 1024 and 452.
        const int n = static_cast<int>(std::min<std::int64_t>(block.size(), target - _written));
        mixer.Mix(block.data(), n);
        // Little-endian on every platform we build for; the header says so.
        _file.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n) * 2);
        _written += n;
    }
}

void WavFileDevice::Close() {
    if (!_file.is_open()) return;
    _file.seekp(0);
    WriteHeader(_file, _written);
    _file.close();
}

std::vector<std::int16_t> ReadWav(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The size test comes first, so the fixed offsets read afterwards exist. A file that cannot be
    // opened yields no bytes and fails here too.
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVEfmt ", 8) != 0 || bytes[22] != 1 || bytes[34] != 16)
        throw std::runtime_error(path.string() + " is not a mono 16-bit WAV file");
    const std::uint32_t data = Get32(bytes.data() + 40);
    if (data > bytes.size() - kHeaderBytes) throw std::runtime_error(path.string() + " is cut short");
    std::vector<std::int16_t> samples(data / 2);
    std::memcpy(samples.data(), bytes.data() + kHeaderBytes, samples.size() * 2);
    return samples;
}

} // namespace eng
