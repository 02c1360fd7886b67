// The six planes of a camera's view volume, taken from its view-projection matrix, for keeping
// whatever lies wholly outside the view from being drawn.
#pragma once

#include "engine/math/Math.h"

#include <array>

namespace eng {

class Frustum {
public:
    /// The volume that `viewProjection` (OpenGL clip space, -w..w on every axis) maps into view.
    explicit Frustum(const Mat4& viewProjection);

    /// False only when `box` lies wholly outside one of the planes (a box that merely straddles
    /// a corner of the volume may still answer true, which costs a draw, never a missing one).
    bool Intersects(const Aabb& box) const;

private:
    std::array<Vec4, 6> _planes; ///< xyz inward normal, w offset: inside when dot(n, p) + w >= 0
};

} // namespace eng
