/*
 * Changes a texture's size, pixels and transparency flag together, and raises the version whenever
 * they are set. Releasing the pixels leaves the version and the flag alone, because the picture
 * itself has not changed.
 */
#include "engine/render/Texture.h"

#include <stdexcept>
#include <string>

namespace eng {
namespace {

// Larger than any texture a phone GPU accepts; also keeps width × height × 4 far from overflow.
constexpr std::int32_t kMaxSide = 16384;

// Zero is accepted for either side, and then SetPixels expects an empty array.
void CheckSize(std::int32_t width, std::int32_t height) {
    if (width < 0 || width > kMaxSide)
        throw std::invalid_argument("width: " + std::to_string(width) + " is outside 0.." +
                                    std::to_string(kMaxSide));
    if (height < 0 || height > kMaxSide)
        throw std::invalid_argument("height: " + std::to_string(height) + " is outside 0.." +
                                    std::to_string(kMaxSide));
}

} // namespace

void Texture::SetPixels(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba) {
    CheckSize(width, height);
    const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
    // Checked before the first member is written, so a throw leaves the texture as it was. A 2 x 3
    // texture needs 24 bytes.
    if (rgba.size() != expected)
        throw std::invalid_argument("rgba: " + std::to_string(rgba.size()) + " bytes for a " +
                                    std::to_string(width) + "x" + std::to_string(height) +
                                    " texture (expected " + std::to_string(expected) + ")");
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    _hasTransparency = false;
    // Alpha is the fourth byte of each pixel, and one value below 255 settles the answer.
    for (size_t i = 3; i < _pixels.size(); i += 4)
        if (_pixels[i] < 255) {
            _hasTransparency = true;
            break;
        }
    ++_version;
}

void Texture::SetSize(std::int32_t width, std::int32_t height) {
    CheckSize(width, height);
    _width = width;
    _height = height;
    _pixels.clear();
    _hasTransparency = false;
    ++_version;
}

void Texture::ReleasePixels() {
    _pixels.clear();
    // Clearing alone keeps the capacity; this asks for the memory back.
    _pixels.shrink_to_fit();
}

} // namespace eng
