// Pictures as PNG files: encoded in memory, then written and checked whole, so a full disk is a
// failure that names the file, never a cut picture reported as written.
#pragma once

#include "engine/image/Canvas.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

/// The PNG bytes of a picture of `width` × `height` RGBA pixels (row 0 at the top), or nothing
/// when the encoder fails. Throws std::bad_alloc when memory runs out while it encodes.
std::optional<std::string> EncodePng(int width, int height, const std::uint8_t* rgba);

/// Writes `canvas` to `path` as a PNG; "" or what failed.
std::string WritePng(const std::filesystem::path& path, const Canvas& canvas);

} // namespace eng
