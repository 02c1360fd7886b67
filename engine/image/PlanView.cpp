/*
 * Fixes the scale and the picture's size once in the constructor; both conversions then share that
 * scale and the margin, which keeps them inverse to each other.
 */
#include "engine/image/PlanView.h"

#include <algorithm>
#include <cmath>

namespace eng {

PlanView::PlanView(Vec2 min, Vec2 max, int longSide, int margin)
    : _min(glm::min(min, max)), _max(glm::max(min, max)), _margin(static_cast<float>(std::max(margin, 0))) {
    for (int axis = 0; axis < 2; ++axis)
        if (!(_max[axis] - _min[axis] > 0.0f)) _max[axis] = _min[axis] + 1.0f;
    const Vec2 extent = _max - _min;
    const float inner = std::max(static_cast<float>(longSide) - 2.0f * _margin, 1.0f);
    // The longer side sets the scale: 20 × 10 units with `longSide` 220 and `margin` 10 give 200 /
    // 20 = 10, so a 220 × 120 picture.
    _scale = inner / std::max(extent.x, extent.y);
    _width = std::max(1, static_cast<int>(std::lround(extent.x * _scale + 2.0f * _margin)));
    _height = std::max(1, static_cast<int>(std::lround(extent.y * _scale + 2.0f * _margin)));
}

Vec2 PlanView::ToPixel(Vec2 p) const {
    return Vec2(_margin + (p.x - _min.x) * _scale, _margin + (_max.y - p.y) * _scale);
}

Vec2 PlanView::ToPlane(Vec2 pixel) const {
    return Vec2(_min.x + (pixel.x - _margin) / _scale, _max.y - (pixel.y - _margin) / _scale);
}

} // namespace eng
