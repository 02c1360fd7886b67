// The sprites that rich text places inline (<sprite index=1>, <sprite name="SetIcon">): a grid
// of square icons in one RGBA image, found by number or by name. The default sheet is drawn
// procedurally (coins for 1, 12 and "SetIcon", simple faces and discs for the rest), so the
// game needs no image file for it. Plain CPU data; the renderer uploads the image.
#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class SpriteSheet {
public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 4;
    static constexpr int kCell = 32; ///< pixels per sprite side
    static constexpr int kCount = kColumns * kRows;

    /// The procedural default sheet with the names "SetIcon" and "coin" for sprite 1.
    static SpriteSheet MakeDefault();

    int width() const { return kColumns * kCell; }
    int height() const { return kRows * kCell; }
    /// RGBA8, top row first.
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }

    /// Names sprite `index`; throws std::out_of_range for an index outside 0..kCount-1 and
    /// std::invalid_argument for an empty name.
    void SetName(std::string name, int index);
    /// The sprite number for a name, or -1.
    int Find(std::string_view name) const;
    /// Texture box (s0, t0, s1, t1) of sprite `index` with t = 0 at the image's first row; the
    /// caller checks 0 <= index < kCount.
    Vec4 UvBox(int index) const;

private:
    std::vector<std::uint8_t> _pixels;
    std::unordered_map<std::string, int> _names;
};

} // namespace eng
