// The simulator's ears: a WAV file that keeps pace with the run's time and reads back as written.
#include "engine/audio/WavFileDevice.h"

#include "engine/audio/Mixer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace eng {
namespace {

// The process id keeps test runs going on at the same time from writing to each other's files.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("mowforge-") + std::to_string(::getpid()) + "-" + name);
}

TEST(WavFileDevice, WritesTheMixInStepWithTimeAndReadsBack) {
    const auto path = TempFile("mix.wav");
    Mixer mixer;
    const SoundId id = mixer.AddClip(AudioClip{std::vector<float>(100, 0.25f), false});
    {
        // The inner scope destroys the device before the file is read back, so that the file is
        // finished by then.
        WavFileDevice wav(path);
        mixer.Play(id, 1.0f);
        // The second argument is the total time so far, not a step: each update writes only what
        // is missing up to that time.
        wav.Update(mixer, 0.5);
        wav.Update(mixer, 0.5); // no time passed: nothing more
        EXPECT_EQ(wav.samplesWritten(), kAudioRate / 2);
        wav.Update(mixer, 1.0 / 60.0 + 0.5);
        // One sixtieth of a second at 44100 samples per second is 735 samples.
        EXPECT_EQ(wav.samplesWritten(), kAudioRate / 2 + 735);
    }
    const std::vector<std::int16_t> s = ReadWav(path);
    ASSERT_EQ(s.size(), static_cast<size_t>(kAudioRate / 2 + 735));
    // 0.25 of 16-bit full scale is 8192. Sample 200 lies after the clip's 100 samples and is
    // silent.
    EXPECT_EQ(s[0], 8192);
    EXPECT_EQ(s[200], 0);
    // A 44-byte header, then two bytes for each sample of the single channel.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + s.size() * 2);
    std::filesystem::remove(path);
}

TEST(WavFileDevice, AnUnwritablePathAndAForeignFileAreClearErrors) {
    EXPECT_THROW(WavFileDevice("/nonexistent-dir/x.wav"), std::runtime_error);
    {
        // Opens as a full disk does, then takes nothing: the device says so when it closes.
        Mixer mixer;
        WavFileDevice full("/dev/full");
        full.Update(mixer, 0.5);
        EXPECT_FALSE(full.Close());
        EXPECT_EQ(full.error(), "cannot write /dev/full (No space left on device)");
    }
    const auto path = TempFile("not.wav");
    std::ofstream(path) << "this is not a sound";
    EXPECT_THROW(ReadWav(path), std::runtime_error);
    std::filesystem::remove(path);
}

} // namespace
} // namespace eng
