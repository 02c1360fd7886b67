// Readers of the log each keep their place: reading the lines since one's place takes nothing
// from another reader, and a place older than the kept lines gets the lines still kept.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace eng {
namespace {

std::vector<std::string> Texts(const std::vector<LogLine>& lines) {
    std::vector<std::string> out;
    for (const LogLine& l : lines)
        out.push_back(l.text);
    return out;
}

TEST(LogCursor, EachReaderGetsTheLinesSinceItsOwnPlace) {
    const Log::Cursor first = Log::End();
    Log::Info("one");
    const Log::Cursor second = Log::End();
    Log::Warning("two");
    EXPECT_EQ(Texts(Log::LinesSince(first)), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(Texts(Log::LinesSince(second)), (std::vector<std::string>{"two"}));
    EXPECT_EQ(Texts(Log::LinesSince(first)), (std::vector<std::string>{"one", "two"})) << "nothing was taken";
    EXPECT_TRUE(Log::LinesSince(Log::End()).empty());
    EXPECT_TRUE(Log::LinesSince(Log::End() + 5).empty()) << "a place past the end";

    // Far more lines than the log keeps: the oldest are gone, the latest are there in order.
    for (int i = 0; i < 10000; ++i)
        Log::Info("line " + std::to_string(i));
    const std::vector<LogLine> kept = Log::LinesSince(first);
    ASSERT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), 10000u);
    EXPECT_EQ(kept.back().text, "line 9999");
    EXPECT_EQ(kept.front().text, "line " + std::to_string(10000 - kept.size()));

    Log::ClearLines();
    const Log::Cursor afterClear = Log::End();
    Log::Info("three");
    EXPECT_EQ(Texts(Log::LinesSince(afterClear)), (std::vector<std::string>{"three"}));
    EXPECT_EQ(Texts(Log::LinesSince(first)), (std::vector<std::string>{"three"}));
}

} // namespace
} // namespace eng
