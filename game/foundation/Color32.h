// A colour of four bytes, for results that the renderer takes as 8-bit channels.
#pragma once

#include <cstdint>

namespace game {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

} // namespace game
