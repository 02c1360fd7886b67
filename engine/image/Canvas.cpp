/*
 * Draws simple shapes into a block of RGBA bytes, four per pixel, row by row. Each shape hands
 * Cover a box of pixels from Bounds and a test for one point; Cover runs the test at each pixel's
 * centre and blends the colour where it holds. A pixel is therefore either covered or not, with no
 * softened edges. Lines and polygon outlines all end up in DrawPolyline.
 */
#include "engine/image/Canvas.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Clamped before scaling, so that the result fits a byte; halves round up, so 0.5 becomes 128.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The distance from `p` to the segment from `a` to `b`, squared.
float SegmentDistance2(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // Clamping to 0..1 measures beyond the ends from the end point, which gives lines round ends.
    // A segment of no length uses `a` and avoids dividing by zero.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    const Vec2 d = p - (a + ab * t);
    return glm::dot(d, d);
}

} // namespace

// Sizes below 1 become 1, so there is at least one pixel. The background is written as it is,
// alpha included, not blended.
Canvas::Canvas(int width, int height, const Color& background)
    : _width(std::max(width, 1)), _height(std::max(height, 1)),
      _rgba(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4) {
    const std::array<std::uint8_t, 4> fill{Channel(background.r), Channel(background.g),
                                           Channel(background.b), Channel(background.a)};
    for (size_t i = 0; i < _rgba.size(); i += 4)
        std::copy(fill.begin(), fill.end(), _rgba.begin() + static_cast<std::ptrdiff_t>(i));
}

// Returns the first and last pixels, both inclusive, whose centres lie between the limits: 1.2 to
// 3.7 gives pixels 1 to 3. A shape wholly outside gets a last index below its first, so Cover's
// loops do not run. Clamping happens while the values are still floats, because converting one
// that does not fit an int is undefined.
Canvas::Span Canvas::Bounds(Vec2 min, Vec2 max) const {
    // A pixel's centre is at its index + 0.5; shapes reaching past the picture (or not finite) are cut.
    const auto first = [](float v, int limit) {
        return std::isfinite(v)
                   ? static_cast<int>(std::clamp(std::ceil(v - 0.5f), 0.0f, static_cast<float>(limit)))
                   : 0;
    };
    const auto last = [](float v, int limit) {
        return std::isfinite(v)
                   ? static_cast<int>(std::clamp(std::floor(v - 0.5f), -1.0f, static_cast<float>(limit - 1)))
                   : -1;
    };
    return {first(min.x, _width), first(min.y, _height), last(max.x, _width), last(max.y, _height)};
}

template <typename Inside> void Canvas::Cover(Span area, const Color& color, Inside inside) {
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x)
            if (inside(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))) Blend(x, y, color);
}

// Does not check `x` and `y`; they must lie within the picture, as those from Bounds do.
// Half-transparent white over opaque black gives 128 in each colour channel and keeps alpha at
// 255.
void Canvas::Blend(int x, int y, const Color& color) {
    std::uint8_t* p =
        &_rgba[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    const float src[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c)
        p[c] = Channel(src[c] * a + static_cast<float>(p[c]) / 255.0f * (1.0f - a));
    p[3] = Channel(a + static_cast<float>(p[3]) / 255.0f * (1.0f - a));
}

void Canvas::FillRect(Vec2 a, Vec2 b, const Color& color) {
    // The corners may come in any order. The test accepts every point because Bounds has already
    // kept only the centres inside the rectangle.
    Cover(Bounds(glm::min(a, b), glm::max(a, b)), color, [](Vec2) { return true; });
}

void Canvas::FillDisc(Vec2 centre, float radius, const Color& color) {
    // Written as a negated comparison so that a NaN radius is turned away too.
    if (!(radius > 0.0f)) return;
    const float r2 = radius * radius;
    Cover(Bounds(centre - Vec2(radius), centre + Vec2(radius)), color, [&](Vec2 p) {
        const Vec2 d = p - centre;
        return glm::dot(d, d) <= r2;
    });
}

void Canvas::FillPolygon(std::span<const Vec2> corners, const Color& color) {
    if (corners.size() < 3) return;
    Vec2 min = corners[0], max = corners[0];
    for (const Vec2& c : corners) {
        min = glm::min(min, c);
        max = glm::max(max, c);
    }
    Cover(Bounds(min, max), color, [&](Vec2 p) {
        // Inside a convex polygon every edge has the point on the same side (or on the edge).
        bool left = false, right = false;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
            // The sign tells the side of the edge. For the corners (0,0), (2,0), (2,2), the point
            // (0.5,1.5) gives 3, 3 and -2, so it is outside. Seeing both signs is what rules a
            // point out, so the corners may run either way round.
            const float side = Cross(b - a, p - a);
            left = left || side > 0.0f;
            right = right || side < 0.0f;
        }
        return !(left && right);
    });
}

void Canvas::DrawLine(Vec2 from, Vec2 to, float thickness, const Color& color) {
    const Vec2 both[] = {from, to};
    DrawPolyline(both, thickness, color);
}

void Canvas::DrawPolyline(std::span<const Vec2> points, float thickness, const Color& color) {
    if (points.size() < 2 || !(thickness > 0.0f)) return;
    const float half = thickness * 0.5f;
    const float half2 = half * half;
    // Segment by segment; a pixel an earlier segment covered is left alone by the later ones.
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2 a = points[i - 1], b = points[i];
        const Vec2 prevA = i >= 2 ? points[i - 2] : a;
        Cover(Bounds(glm::min(a, b) - Vec2(half), glm::max(a, b) + Vec2(half)), color, [&](Vec2 p) {
            // Neighbouring segments overlap around their shared point. Skipping what the previous
            // segment covers keeps a translucent line from being blended twice there; the first
            // segment has none before it.
            return SegmentDistance2(p, a, b) <= half2 && (i < 2 || SegmentDistance2(p, prevA, a) > half2);
        });
    }
}

void Canvas::DrawPolygon(std::span<const Vec2> corners, float thickness, const Color& color) {
    if (corners.size() < 2) return;
    std::vector<Vec2> closed(corners.begin(), corners.end());
    // Repeating the first corner adds the closing edge, since DrawPolyline leaves its ends
    // unjoined.
    closed.push_back(corners[0]);
    DrawPolyline(closed, thickness, color);
}

std::array<std::uint8_t, 4> Canvas::Pixel(int x, int y) const {
    // Reading outside the picture gives transparent black, not an error.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    const std::uint8_t* p =
        &_rgba[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace eng
