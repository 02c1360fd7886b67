// Where on the drawing surface the scene is shown. A picture laid out for a portrait screen
// keeps its proportions in a wider window by showing in a centred column as tall as the window;
// the bars beside it show nothing and take no input.
#pragma once

#include "engine/math/Math.h"

#include <cstdint>

namespace eng {

/// A rectangle of whole pixels: its bottom-left corner (y up) and its size.
struct PixelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    /// (x, y, width, height) as floats.
    Vec4 AsVec4() const {
        return Vec4(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                    static_cast<float>(height));
    }
    bool operator==(const PixelRect&) const = default;
};

/// The part of a `width` × `height` surface a picture is shown in when it may be at most
/// `widestAspect` (width over height) wide: the whole surface when it is no wider than that (or
/// `widestAspect` is not a positive number), else a column as tall as the surface and
/// `widestAspect` times its height wide, centred, at least one pixel wide. A surface without
/// pixels gives an empty rectangle.
PixelRect CentredColumn(std::int32_t width, std::int32_t height, float widestAspect);

} // namespace eng
