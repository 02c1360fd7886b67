// A view from straight above: a rectangle of a plane mapped onto a picture at one scale along
// both axes, the plane's u to the right and its v upwards (rows count downwards), with a margin
// of free pixels round it. The picture's longer side has a chosen number of pixels, the other
// follows the rectangle's proportions.
#pragma once

#include "engine/math/Math.h"

namespace eng {

class PlanView {
public:
    /// The rectangle from `min` to `max` (plane units; an empty side counts as one unit) in a
    /// picture whose longer side is `longSide` pixels with `margin` pixels free on every side.
    PlanView(Vec2 min, Vec2 max, int longSide, int margin);

    int width() const { return _width; }
    int height() const { return _height; }
    /// Pixels per plane unit.
    float scale() const { return _scale; }

    /// Where the plane's point `p` lies in the picture (pixels from the top-left corner).
    Vec2 ToPixel(Vec2 p) const;
    /// The plane's point at the picture's point `pixel` (the inverse of ToPixel).
    Vec2 ToPlane(Vec2 pixel) const;
    /// A length of the plane in pixels.
    float ToPixels(float length) const { return length * _scale; }

private:
    Vec2 _min;
    Vec2 _max;
    float _margin;
    float _scale = 1.0f;
    int _width = 1;
    int _height = 1;
};

} // namespace eng
