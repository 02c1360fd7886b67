/*
 * Sizes a rectangle by height first, falls back to the full width if that is too wide, and centres
 * the result.
 */
#include "engine/platform/desktop/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace eng {

ScreenRect FitWindow(const ScreenRect& workArea, int shapeWidth, int shapeHeight, double heightShare) {
    if (shapeWidth <= 0 || shapeHeight <= 0) return ScreenRect{workArea.x, workArea.y, 0, 0};
    if (workArea.width <= 0 || workArea.height <= 0)
        return ScreenRect{workArea.x, workArea.y, shapeWidth, shapeHeight};
    const double aspect = static_cast<double>(shapeWidth) / shapeHeight;
    double height = std::floor(workArea.height * heightShare);
    double width = std::floor(height * aspect);
    // A 540:960 shape on a 400x1000 area starts at 506x900, is too wide, and becomes 400x711 at y
    // offset 144.
    if (width > workArea.width) {
        width = workArea.width;
        height = std::floor(width / aspect);
    }
    ScreenRect fit;
    fit.width = std::max(1, static_cast<int>(width));
    fit.height = std::max(1, static_cast<int>(height));
    fit.x = workArea.x + (workArea.width - fit.width) / 2;
    fit.y = workArea.y + (workArea.height - fit.height) / 2;
    return fit;
}

} // namespace eng
