// What C libraries print on stderr while the sound device opens goes to the log, not the terminal.
#include "engine/audio/openal/StderrToLog.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace eng {
namespace {

TEST(StderrToLog, MovesWhatIsPrintedMeanwhileIntoTheLogLineByLine) {
    LogCapture log;
    // Captured outside the redirect, so anything that got past it would show up beside "after" in
    // the comparison below.
    testing::internal::CaptureStderr();
    {
        const StderrToLog quiet("audio library");
        std::fprintf(stderr, "ALSA lib confmisc.c:855: cannot find card '0'\n\n");
        // Written to the descriptor itself, past stdio's buffer, and with no newline at the end:
        // the unfinished last line must reach the log too.
        const char raw[] = "[ALSOFT] (EE) Failed to open playback device\nno newline at the end";
        ASSERT_GT(write(STDERR_FILENO, raw, std::strlen(raw)), 0);
    }
    std::fprintf(stderr, "after\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "after\n");
    EXPECT_EQ(log.Count(LogLevel::Info, "audio library: ALSA lib confmisc.c:855: cannot find card '0'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "audio library: [ALSOFT] (EE) Failed to open playback device"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "audio library: no newline at the end"), 1);
    // Three, not four: the blank line made by the double newline is dropped.
    EXPECT_EQ(log.Lines().size(), 3u);
}

} // namespace
} // namespace eng
