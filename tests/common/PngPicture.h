// A PNG's pixels read back, for tests that look at the pictures a program wrote: RGBA, top row
// first; empty (0 × 0) when the file cannot be read. stb's reader is compiled into each test
// that includes this (its functions are static there), so no test defines it itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace mf::test {

struct PngPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    explicit PngPicture(const std::filesystem::path& png) {
        int channels = 0;
        if (stbi_uc* data = stbi_load(png.string().c_str(), &width, &height, &channels, 4)) {
            rgba.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
            stbi_image_free(data);
        } else {
            width = height = 0;
        }
    }

    /// The pixel at column `x`, row `y`; (0, 0, 0, 0) outside the picture.
    std::array<std::uint8_t, 4> At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)) *
                                      4];
        return {p[0], p[1], p[2], p[3]};
    }

    /// Pixels of rows [top, bottom) that `test` holds for, given (r, g, b).
    template <typename Test> int Count(int top, int bottom, Test&& test) const {
        int n = 0;
        for (std::size_t i = static_cast<std::size_t>(top) * static_cast<std::size_t>(width) * 4;
             i < static_cast<std::size_t>(bottom) * static_cast<std::size_t>(width) * 4; i += 4)
            n += test(rgba[i], rgba[i + 1], rgba[i + 2]) ? 1 : 0;
        return n;
    }
};

} // namespace mf::test
