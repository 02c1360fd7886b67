/*
 * Collects the encoder's output in a string and hands it to WriteWholeFile only once encoding has
 * succeeded, so a failed encode leaves the path untouched.
 */
#include "engine/image/PngFile.h"

#include "engine/core/FileOutput.h"

#include <new>
#include <stb/stb_image_write.h>

namespace eng {

std::optional<std::string> EncodePng(int width, int height, const std::uint8_t* rgba) {
    std::string png;
    // It captures nothing, so it converts to the plain function pointer stb takes; the string
    // arrives through `context`.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4)) return std::nullopt;
    return png;
}

std::string WritePng(const std::filesystem::path& path, const Canvas& canvas) {
    try {
        const std::optional<std::string> png =
            EncodePng(canvas.width(), canvas.height(), canvas.rgba().data());
        if (!png) return "cannot encode the picture for " + path.string();
        return WriteWholeFile(path, *png);
    } catch (const std::bad_alloc&) {
        return "no memory left to write " + path.string();
    }
}

} // namespace eng
