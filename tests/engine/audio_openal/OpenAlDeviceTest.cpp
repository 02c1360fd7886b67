// The OpenAL device on whatever this machine has: a sound card, OpenAL Soft's fallback, or
// nothing. Either it plays, or it has said so once in the log and stays silent; never a fault.
#include "engine/audio/openal/OpenAlDevice.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(OpenAlDevice, PlaysOrFallsSilentAfterOneLogLine) {
    LogCapture log;
    Mixer mixer;
    mixer.Play(mixer.AddClip(AudioClip{std::vector<float>(4000, 0.1f), false}), 0.5f);
    {
        OpenAlDevice device;
        for (int frame = 0; frame < 30; ++frame)
            device.Update(mixer, frame / 60.0);
        device.SetPaused(true);
        device.Update(mixer, 0.6);
        device.SetPaused(false);
        // Not being able to play is a warning (play goes on), and the only line beyond the
        // sound libraries' own, which stay in the log as information.
        int errors = 0, warnings = 0;
        for (const LogLine& l : log.Lines()) {
            errors += l.level == LogLevel::Error;
            warnings += l.level == LogLevel::Warning;
        }
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(warnings, device.playing() ? 0 : 1);
    }
}

} // namespace
} // namespace eng
