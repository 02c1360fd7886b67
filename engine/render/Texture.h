// Texture assets: RGBA8 pixels kept on the CPU side, with the sampling flags a renderer needs.
// `version` rises on every pixel change, so a renderer knows when to upload again.
#pragma once

#include "engine/core/Asset.h"

#include <cstdint>
#include <vector>

namespace eng {

/// How texture coordinates outside 0..1 are sampled.
enum class TextureWrap : std::int32_t { Repeat, Clamp, Mirror };
/// How texels are filtered.
enum class TextureFilter : std::int32_t { Linear, Nearest };

class Texture final : public Asset {
public:
    static constexpr const char* kKind = "textures";

    TextureWrap wrap = TextureWrap::Repeat; ///< repeat by default: scrolled textures rely on it
    TextureFilter filter = TextureFilter::Linear;
    bool mipmaps = true;

    std::int32_t width() const { return _width; }
    std::int32_t height() const { return _height; }
    /// Row-major RGBA8, top row first; empty until the pixels are loaded.
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    bool loaded() const { return !_pixels.empty(); }
    /// Whether any pixel set last is less than opaque: the texture's alpha then shows through
    /// whatever draws with it, however opaque its material's colour (kept after `ReleasePixels`).
    bool hasTransparency() const { return _hasTransparency; }
    /// Rises by one on each pixel change.
    std::uint32_t version() const { return _version; }

    /// Replaces the pixels. Throws std::invalid_argument when a size is negative or too large,
    /// or when `rgba` does not hold exactly width × height × 4 bytes.
    void SetPixels(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba);
    /// Sets the size without pixels (a texture whose pixels arrive later, or a render target).
    void SetSize(std::int32_t width, std::int32_t height);
    /// Drops the CPU copy of the pixels (after upload); the size stays.
    void ReleasePixels();

private:
    std::int32_t _width = 0;
    std::int32_t _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::uint32_t _version = 0;
    bool _hasTransparency = false;
};

} // namespace eng
