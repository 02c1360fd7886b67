// The shapes cover the pixels whose centres they hold, blend over what is there and are cut at
// the picture's edges; the top view keeps proportions and puts v upwards; a PNG holds exactly
// the picture, and a file that cannot be written is a failure that names it.
#include "engine/image/Canvas.h"

#include "engine/image/PlanView.h"
#include "engine/image/PngFile.h"
#include "tests/common/PngPicture.h"
#include "tests/common/TestFolder.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using eng::Canvas;
using eng::Color;
using eng::Vec2;
using Rgba = std::array<std::uint8_t, 4>;

// Opaque black is stored as 0, 0, 0, 255, the value that Covered and the checks below take as
// background.
const Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// The pixels of `c` that are not the background, as a count.
int Covered(const Canvas& c) {
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            n += c.Pixel(x, y) != Rgba{0, 0, 0, 255};
    return n;
}

TEST(Canvas, ShapesCoverThePixelsWhoseCentresTheyHold) {
    // Pixels in `in` must differ from the background and those in `out` must not; `covered` is the
    // exact total, which catches stray or missing pixels that neither list names.
    struct Case {
        const char* name;
        void (*draw)(Canvas&);
        std::vector<std::pair<int, int>> in;
        std::vector<std::pair<int, int>> out;
        int covered;
    };
    // A pixel's centre lies at its index plus a half, so the rect from x = 2 to 6 takes columns 2
    // to 5. The disc takes the pixels whose offsets satisfy dx² + dy² <= 4: 1 + 4 + 4 + 4 = 13,
    // where the last four lie exactly on the rim.
    const Case cases[] = {
        {"a rect from corner to corner, in either order",
         [](Canvas& c) { c.FillRect(Vec2(6, 4), Vec2(2, 1), kRed); },
         {{2, 1}, {5, 3}},
         {{1, 1}, {6, 3}, {2, 4}},
         4 * 3},
        {"a disc of radius 2 round a pixel's centre",
         [](Canvas& c) { c.FillDisc(Vec2(10.5f, 10.5f), 2.0f, kRed); },
         {{10, 10}, {8, 10}, {12, 10}, {10, 8}, {11, 11}},
         {{8, 8}, {13, 10}},
         13},
        {"a triangle, wound either way",
         [](Canvas& c) {
             // Row y holds columns 0 to y, which makes 1 + 2 + ... + 8 = 36; the centres on the
             // slanted edge count as inside.
             const Vec2 t[] = {Vec2(0, 0), Vec2(0, 8), Vec2(8, 8)};
             c.FillPolygon(t, kRed);
         },
         {{0, 7}, {3, 5}},
         {{5, 2}, {7, 0}},
         36},
        {"a line 3 wide along a row",
         [](Canvas& c) { c.DrawLine(Vec2(2, 5.5f), Vec2(12, 5.5f), 3.0f, kRed); },
         {{2, 5}, {12, 4}, {7, 6}},
         {{7, 7}, {14, 5}},
         10 * 3 + 2 * 4}, // and the round ends
        {"a polyline's joint is covered once",
         [](Canvas& c) {
             // Nine pixels along row 2 and eight more down column 10 make 17, with the corner
             // pixel counted once.
             const Vec2 p[] = {Vec2(2.5f, 2.5f), Vec2(10.5f, 2.5f), Vec2(10.5f, 10.5f)};
             c.DrawPolyline(p, 1.0f, Color{1.0f, 0.0f, 0.0f, 0.5f});
         },
         {{10, 2}, {5, 2}, {10, 7}},
         {{5, 5}},
         17},
        {"a shape past the edges is cut",
         [](Canvas& c) { c.FillRect(Vec2(-100, -100), Vec2(1000, 1), kRed); },
         {{0, 0}, {19, 0}},
         {{0, 1}},
         20},
        {"a shape that is not finite covers nothing",
         [](Canvas& c) {
             // Comparisons with NaN are false and converting it to an integer is undefined in C++,
             // so such a shape has to be dropped before it becomes pixel bounds.
             const float nan = std::numeric_limits<float>::quiet_NaN();
             c.FillRect(Vec2(nan, 0), Vec2(nan, 5), kRed);
             c.FillDisc(Vec2(3, 3), nan, kRed);
         },
         {},
         {{0, 0}},
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh picture for each case; the width of 20 is also the count expected of the row
        // that is cut at the edges.
        Canvas c(20, 16, kBlack);
        k.draw(c);
        for (auto [x, y] : k.in)
            EXPECT_NE(c.Pixel(x, y), (Rgba{0, 0, 0, 255})) << x << "," << y;
        for (auto [x, y] : k.out)
            EXPECT_EQ(c.Pixel(x, y), (Rgba{0, 0, 0, 255})) << x << "," << y;
        EXPECT_EQ(Covered(c), k.covered);
    }
}

TEST(Canvas, ASeeThroughColourBlendsOverWhatIsThere) {
    Canvas c(2, 1, Color{0.0f, 0.0f, 1.0f, 1.0f});
    // Half red over opaque blue gives 127.5 in both channels, stored as 128, and the alpha stays
    // full. The second pixel's centre at 1.5 is outside the rect, so it keeps its blue.
    c.FillRect(Vec2(0, 0), Vec2(1, 1), Color{1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_EQ(c.Pixel(0, 0), (Rgba{128, 0, 128, 255}));
    EXPECT_EQ(c.Pixel(1, 0), (Rgba{0, 0, 255, 255}));
    // The middle point falls on the border of the two pixels, half the line's width from either
    // centre.
    const std::vector<Vec2> joint{Vec2(0, 0.5f), Vec2(1, 0.5f), Vec2(2, 0.5f)};
    Canvas line(2, 1, kBlack);
    line.DrawPolyline(joint, 1.0f, Color{1.0f, 1.0f, 1.0f, 0.5f});
    EXPECT_EQ(line.Pixel(0, 0), line.Pixel(1, 0)) << "the joint is as light as the rest";
    // Alpha is 0 here too, so a read outside cannot be mistaken for the opaque black background.
    EXPECT_EQ(line.Pixel(5, 5), (Rgba{0, 0, 0, 0})) << "outside the picture";
}

TEST(PlanView, FitsTheRectangleAtOneScaleWithVUpwards) {
    // The margins leave 220 - 2 * 10 = 200 pixels for 20 units of height, so the scale is 10 and
    // the width 10 * 10 + 20 = 120.
    const eng::PlanView view(Vec2(-2, 0), Vec2(8, 20), 220, 10);
    EXPECT_EQ(view.height(), 220);
    EXPECT_EQ(view.width(), 120) << "10 by 20 units at 10 pixels a unit, and the margins";
    EXPECT_FLOAT_EQ(view.scale(), 10.0f);
    EXPECT_EQ(view.ToPixel(Vec2(-2, 20)), Vec2(10, 10)) << "the far left corner is at the top left";
    // x is 10 + (8 + 2) * 10 = 110, and y is counted down from the top edge: 10 + (20 - 0) * 10 =
    // 210.
    EXPECT_EQ(view.ToPixel(Vec2(8, 0)), Vec2(110, 210));
    // Converts a length, so only the scale applies, without the margin or the origin.
    EXPECT_FLOAT_EQ(view.ToPixels(0.5f), 5.0f);
    EXPECT_EQ(view.ToPlane(Vec2(60, 110)), Vec2(3, 10)) << "back from the picture to the plane";
    // One unit over 50 - 2 * 5 = 40 pixels gives a picture 50 pixels each way, where a height of
    // zero would leave nothing to divide by.
    const eng::PlanView flat(Vec2(3, 3), Vec2(3, 3), 50, 5);
    EXPECT_EQ(flat.width(), 50) << "an empty rectangle counts as a unit square";
    EXPECT_EQ(flat.height(), 50);
}

TEST(PngFile, HoldsThePictureAndNamesAFileItCannotWrite) {
    mf::test::TestFolder dir("png");
    Canvas c(5, 3, kBlack);
    // Three different channel values and unequal sides make swapped channels or a swapped width
    // and height show up when the file is read back.
    c.FillRect(Vec2(1, 1), Vec2(3, 2), Color{0.2f, 0.4f, 0.6f, 1.0f});
    const auto png = dir.path() / "shape.png";
    // Ends the test on failure, since the reading below needs the file.
    ASSERT_EQ(eng::WritePng(png, c), "");
    const mf::test::PngPicture back(png);
    EXPECT_EQ(back.rgba, c.rgba());
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);

    // The first path fails because its folder does not exist; on Linux /dev/full can be opened but
    // refuses the data as if the disk were full, so errors while writing are covered too.
    for (const char* bad : {"/nonexistent-dir/for/sure/map.png", "/dev/full"}) {
        const std::string failure = eng::WritePng(bad, c);
        EXPECT_NE(failure.find(bad), std::string::npos) << failure;
    }
}

} // namespace
