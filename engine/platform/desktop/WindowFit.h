// Where and how large a window opens: a column of a fixed shape on the monitor's work area (the
// screen less its panels and docks). Pure, so every screen size can be tried without one.
#pragma once

namespace eng {

struct ScreenRect {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

/// The largest rectangle of the shape `shapeWidth` : `shapeHeight` at most `heightShare` of the
/// work area's height and no wider than it, centred on it. A work area of no size (a monitor
/// that reports none) gives the shape itself at the area's corner.
ScreenRect FitWindow(const ScreenRect& workArea, int shapeWidth, int shapeHeight, double heightShare = 0.9);

} // namespace eng
