#include "engine/camera/ScreenArea.h"

#include <algorithm>
#include <cmath>

namespace eng {

PixelRect CentredColumn(std::int32_t width, std::int32_t height, float widestAspect) {
    if (width <= 0 || height <= 0) return {};
    const PixelRect whole{0, 0, width, height};
    if (!(widestAspect > 0.0f) || !std::isfinite(widestAspect)) return whole;
    // Compared as a product, so no side is ever divided by: a surface one pixel high is fine.
    const double columnWidth = std::round(static_cast<double>(height) * widestAspect);
    if (columnWidth >= static_cast<double>(width)) return whole;
    const auto w = std::max<std::int32_t>(1, static_cast<std::int32_t>(columnWidth));
    return {(width - w) / 2, 0, w, height};
}

} // namespace eng
