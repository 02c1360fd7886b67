// The log's extra sink: an app's log file sees every line, and a failing sink loses nothing else.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace eng {
namespace {

TEST(LogSink, SeesEveryLineAndAThrowingSinkKeepsTheLogGoing) {
    std::vector<std::string> seen;
    Log::SetSink(
        [&](const LogLine& l) { seen.push_back((l.level == LogLevel::Error ? "E " : "I ") + l.text); });
    LogCapture capture;
    Log::Info("one");
    Log::Error("two");
    EXPECT_EQ(seen, (std::vector<std::string>{"I one", "E two"}));

    Log::SetSink([](const LogLine&) { throw std::runtime_error("disk full"); });
    Log::Info("three");
    EXPECT_EQ(capture.Count(LogLevel::Info, "three"), 1) << "the line is kept though the sink failed";

    Log::SetSink({});
    Log::Info("four");
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
} // namespace eng
