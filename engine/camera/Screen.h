// The size of the drawing surface in pixels and the area of it the scene is shown in. The
// platform owns one and registers it with `Runtime::SetService<Screen>`; every camera without a
// size of its own draws into its area and picks through it, so a resize or a rotation of the
// phone reaches all cameras at once.
#pragma once

#include "engine/camera/ScreenArea.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace eng {

class Screen {
public:
    /// The size used when neither the camera nor the runtime has one.
    static constexpr std::int32_t kDefaultWidth = 1280;
    static constexpr std::int32_t kDefaultHeight = 720;

    Screen() = default;
    Screen(std::int32_t width, std::int32_t height) { SetSize(width, height); }

    std::int32_t width() const { return _width; }
    std::int32_t height() const { return _height; }
    /// Sets the size in pixels; both must be positive (std::invalid_argument otherwise).
    void SetSize(std::int32_t width, std::int32_t height) {
        if (width <= 0) throw std::invalid_argument("width must be positive");
        if (height <= 0) throw std::invalid_argument("height must be positive");
        _width = width;
        _height = height;
    }

    /// The widest proportions (width over height) the scene is shown at; 0: any, the scene
    /// fills the surface however wide it is.
    float widestAspect() const { return _widestAspect; }
    /// Sets it; a surface wider than this shows the scene in a centred column as tall as the
    /// surface. Must be 0 or a positive finite number (std::invalid_argument otherwise).
    void SetWidestAspect(float aspect) {
        if (!(aspect >= 0.0f) || !std::isfinite(aspect))
            throw std::invalid_argument("aspect must be 0 or a positive number");
        _widestAspect = aspect;
    }
    /// The pixels the scene is shown in: the whole surface, or the centred column.
    PixelRect area() const { return CentredColumn(_width, _height, _widestAspect); }

private:
    std::int32_t _width = kDefaultWidth;
    std::int32_t _height = kDefaultHeight;
    float _widestAspect = 0.0f;
};

} // namespace eng
