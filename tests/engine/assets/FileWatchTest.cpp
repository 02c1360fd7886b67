// Files seen to change by their time and size: each saved change is noticed once, a file first
// looked at counts as changed, and one that goes away or comes back does too.
#include "engine/assets/FileWatch.h"

#include "tests/common/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

TEST(FileWatch, NoticesEachSavedChangeOnce) {
    const mf::test::TestFolder folder("file-watch");
    folder.Write("a.json", "{}");
    folder.Write("b.json", "[]");
    const fs::path a = folder.path() / "a.json";
    const fs::path b = folder.path() / "b.json";
    eng::FileWatch watch;
    EXPECT_EQ(watch.Changed({a, b}), (Paths{a, b})) << "not looked at before";
    EXPECT_EQ(watch.Changed({a, b}), Paths{});

    folder.Write("a.json", "{\"x\": 1}"); // another size
    EXPECT_EQ(watch.Changed({a, b}), Paths{a});
    EXPECT_EQ(watch.Changed({a, b}), Paths{});

    // The same size, saved later.
    fs::last_write_time(b, fs::last_write_time(b) + std::chrono::seconds(2));
    EXPECT_EQ(watch.Changed({a, b}), Paths{b});

    fs::remove(a);
    EXPECT_EQ(watch.Changed({a, b}), Paths{a}) << "gone";
    EXPECT_EQ(watch.Changed({a, b}), Paths{});
    folder.Write("a.json", "{}");
    EXPECT_EQ(watch.Changed({a, b}), Paths{a}) << "back";

    // A file left out of a look is new again at the next one.
    EXPECT_EQ(watch.Changed({b}), Paths{});
    EXPECT_EQ(watch.Changed({a, b}), Paths{a});
}

} // namespace
