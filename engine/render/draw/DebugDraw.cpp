/*
 * Collects debug shapes into three plain vectors that keep growing until Clear. Boxes and paths
 * are broken down into AddLine calls, so its check for finite points covers them too, while labels
 * have checks of their own.
 */
#include "engine/render/draw/DebugDraw.h"

#include <cmath>
#include <utility>

namespace eng {
namespace {

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void DebugDraw::AddLine(const Vec3& from, const Vec3& to, const Color& color) {
    // A point at infinity has no place on the screen: such a line is left out.
    if (!Finite(from) || !Finite(to)) return;
    _lines.push_back({from, to, color});
}

void DebugDraw::AddWireBox(const Vec3& center, const Vec3& size, const Color& color, const Mat4& toWorld) {
    const Vec3 h = size * 0.5f;
    // Bits 0, 1 and 2 of the corner's number choose the positive side of x, y and z: corner 5
    // (binary 101) lies at +x, -y, +z.
    const auto corner = [&](int i) {
        const Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        return Vec3(toWorld * Vec4(local, 1.0f));
    };
    // Corners i and j share an edge when their numbers differ in exactly one bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) AddLine(corner(i), corner(i | bit), color);
}

void DebugDraw::AddPath(const std::vector<Vec3>& points, const Color& color) {
    // Starting at 1 makes an empty list and a single point draw nothing. A non-finite point in the
    // middle loses both lines that touch it, leaving a gap.
    for (size_t i = 1; i < points.size(); ++i)
        AddLine(points[i - 1], points[i], color);
}

void DebugDraw::AddLabel(const Vec3& position, std::string text, const Color& color, float height) {
    // Written as !(height > 0) so that a NaN height is turned away as well.
    if (!Finite(position) || text.empty() || !(height > 0.0f) || !std::isfinite(height)) return;
    _labels.push_back({position, std::move(text), color, height});
}

void DebugDraw::AddScreenLabel(const Vec2& position, std::string text, const Color& color, float height) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || text.empty() || !(height > 0.0f) ||
        !std::isfinite(height))
        return;
    _screenLabels.push_back({position, std::move(text), color, height});
}

void DebugDraw::Clear() {
    _lines.clear();
    _labels.clear();
    _screenLabels.clear();
}

} // namespace eng
