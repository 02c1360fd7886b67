// A picture drawn on the CPU from plain 2D shapes (filled rectangles, discs and convex polygons,
// lines of a width), each blended over what is there. Pixels are RGBA, eight bits a channel, row
// 0 at the top; shapes are placed in pixels from the top-left corner, and a pixel is covered when
// its centre lies inside the shape. Needs no GPU, so it draws where no GL context can be made.
// It gives the shapes no meaning.
#pragma once

#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace eng {

class Canvas {
public:
    /// A picture of `width` × `height` pixels (each at least 1) filled with `background`.
    Canvas(int width, int height, const Color& background);

    int width() const { return _width; }
    int height() const { return _height; }

    /// The pixels whose centres lie between the corners `a` and `b` (in either order).
    void FillRect(Vec2 a, Vec2 b, const Color& color);
    void FillDisc(Vec2 centre, float radius, const Color& color);
    /// A convex polygon, its corners in either winding; fewer than three cover nothing.
    void FillPolygon(std::span<const Vec2> corners, const Color& color);
    /// A line `thickness` pixels wide with round ends.
    void DrawLine(Vec2 from, Vec2 to, float thickness, const Color& color);
    /// The lines from point to point; a pixel two following lines share is covered once (a
    /// see-through colour shows evenly at the joints). Nothing for fewer than two points.
    void DrawPolyline(std::span<const Vec2> points, float thickness, const Color& color);
    /// The outline of the convex polygon `corners`, `thickness` pixels wide.
    void DrawPolygon(std::span<const Vec2> corners, float thickness, const Color& color);

    /// The pixel at column `x`, row `y` as R, G, B, A; (0, 0, 0, 0) outside the picture.
    std::array<std::uint8_t, 4> Pixel(int x, int y) const;
    /// Every pixel, row after row from the top, four bytes each.
    const std::vector<std::uint8_t>& rgba() const { return _rgba; }

private:
    struct Span {
        int x0, y0, x1, y1; ///< the pixels to test, both ends included
    };
    Span Bounds(Vec2 min, Vec2 max) const;
    /// Blends `color` over every pixel of `area` whose centre `inside` accepts.
    template <typename Inside> void Cover(Span area, const Color& color, Inside inside);
    void Blend(int x, int y, const Color& color);

    int _width;
    int _height;
    std::vector<std::uint8_t> _rgba;
};

} // namespace eng
