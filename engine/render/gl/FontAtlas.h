// A font baked into one 8-bit coverage atlas at start-up with stb_truetype's pack API (2×2
// oversampling), holding printable ASCII and Latin-1. Plain CPU data: the renderer uploads the
// bitmap and lays text out with the glyph boxes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FontAtlas {
public:
    /// One glyph, in baked pixels relative to the pen on the baseline (x right, y down as in the
    /// font tools), with its atlas box in 0..1 texture units (t = 0 is the atlas's first row).
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
        float advance = 0;
        bool present = false;
    };

    /// Bakes the TrueType file at `path` with glyphs `pixelHeight` pixels from ascent to descent.
    /// False (with the reason in `error()`) when the file cannot be read, is not a font, or the
    /// glyphs do not fit the atlas. `pixelHeight` must be in 4..128.
    bool Load(const std::string& path, float pixelHeight);
    /// Bakes from a font file's bytes (see Load).
    bool LoadFromMemory(std::vector<std::uint8_t> ttf, float pixelHeight);

    bool loaded() const { return !_bitmap.empty(); }
    const std::string& error() const { return _error; }
    int width() const { return _width; }
    int height() const { return _height; }
    /// Coverage, one byte per texel, first row first.
    const std::vector<std::uint8_t>& bitmap() const { return _bitmap; }

    float pixelHeight() const { return _pixelHeight; }
    /// Baseline to the top of the tallest glyphs, in baked pixels (positive).
    float ascent() const { return _ascent; }
    /// Baseline to the bottom of the lowest glyphs, in baked pixels (negative).
    float descent() const { return _descent; }
    /// Distance between baselines of consecutive lines, in baked pixels.
    float lineHeight() const { return _ascent - _descent + _lineGap; }
    /// The font's em square, in baked pixels: what a page's font size measures (for most fonts a
    /// little less than ascent to descent).
    float emHeight() const { return _emHeight; }

    /// The glyph of code point `cp`, or nullptr when the atlas lacks it.
    const Glyph* Find(std::uint32_t cp) const {
        return cp < _glyphs.size() && _glyphs[cp].present ? &_glyphs[cp] : nullptr;
    }

private:
    std::array<Glyph, 256> _glyphs{};
    std::vector<std::uint8_t> _bitmap;
    std::string _error;
    int _width = 0;
    int _height = 0;
    float _pixelHeight = 0;
    float _ascent = 0;
    float _descent = 0;
    float _lineGap = 0;
    float _emHeight = 0;
};

} // namespace eng
