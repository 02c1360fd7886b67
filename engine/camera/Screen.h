// The size of the drawing surface in pixels. The platform owns one and registers it with
// `Runtime::SetService<Screen>`; every camera without a size of its own reads it, so a resize or a
// rotation of the phone reaches all cameras at once.
#pragma once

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

private:
    std::int32_t _width = kDefaultWidth;
    std::int32_t _height = kDefaultHeight;
};

} // namespace eng
