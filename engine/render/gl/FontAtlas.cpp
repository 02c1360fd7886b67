/*
 * Bakes a font into a square coverage bitmap plus a glyph table indexed by code point. Load only
 * reads the file's bytes; LoadFromMemory checks them, packs the glyphs into the first atlas size
 * that holds them, then derives boxes and line metrics at the same scale. The bitmap becomes a
 * member only at the end, so loaded() turns true only after a complete bake.
 */
#include "engine/render/gl/FontAtlas.h"

#include <fstream>
#include <iterator>
#include <stb/stb_truetype.h>

namespace eng {
namespace {

struct Range {
    int first;
    int count;
};
// Printable ASCII, then Latin-1's printable half (×, £, ¥, accented letters).
// The build cuts the font to these characters (engine/render/gl/CMakeLists.txt): keep both equal.
constexpr Range kRanges[] = {{32, 95}, {160, 96}};

} // namespace

bool FontAtlas::Load(const std::string& path, float pixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        _error = "cannot open font file '" + path + "'";
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadFromMemory(std::move(bytes), pixelHeight);
}

bool FontAtlas::LoadFromMemory(std::vector<std::uint8_t> ttf, float pixelHeight) {
    // The old atlas goes before the first check, so a failed bake leaves loaded() false and Find
    // returning nullptr.
    _bitmap.clear();
    _glyphs = {};
    // Written as a negated range so that NaN is refused too.
    if (!(pixelHeight >= 4.0f && pixelHeight <= 128.0f)) {
        _error = "pixelHeight must be in 4..128";
        return false;
    }
    // stb_truetype trusts its input: check the offset table before handing the bytes over.
    stbtt_fontinfo info;
    // The size test must come first, because the calls after it read the header.
    if (ttf.size() < 12 || stbtt_GetNumberOfFonts(ttf.data()) < 1 ||
        stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        _error = "not a TrueType font";
        return false;
    }

    // The smallest square atlas the glyphs fit in: 512² holds small sizes, 2048² up to 128 px.
    constexpr size_t kRangeCount = std::size(kRanges);
    std::array<std::vector<stbtt_packedchar>, kRangeCount> packed;
    std::vector<std::uint8_t> bitmap;
    int side = 0;
    // side stays 0 until a pack succeeds; each try starts again with a blank bitmap and fresh
    // glyph records.
    for (int candidate = 512; candidate <= 2048 && side == 0; candidate *= 2) {
        bitmap.assign(static_cast<size_t>(candidate) * candidate, 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, bitmap.data(), candidate, candidate, 0, 1, nullptr)) {
            _error = "stbtt_PackBegin failed";
            return false;
        }
        // Has to precede the packing call. Glyphs take about four times the texels, while their
        // boxes stay in baked pixels.
        stbtt_PackSetOversampling(&pack, 2, 2);
        stbtt_pack_range ranges[kRangeCount];
        for (size_t i = 0; i < kRangeCount; ++i) {
            packed[i].assign(static_cast<size_t>(kRanges[i].count), stbtt_packedchar{});
            ranges[i] = stbtt_pack_range{};
            // A positive size means ascent to descent, matching stbtt_ScaleForPixelHeight below,
            // so boxes and metrics agree.
            ranges[i].font_size = pixelHeight;
            ranges[i].first_unicode_codepoint_in_range = kRanges[i].first;
            ranges[i].num_chars = kRanges[i].count;
            ranges[i].chardata_for_range = packed[i].data();
        }
        const int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, static_cast<int>(kRangeCount));
        stbtt_PackEnd(&pack);
        if (ok) side = candidate;
    }
    if (side == 0) {
        _error = "glyphs do not fit the atlas";
        return false;
    }

    for (size_t r = 0; r < kRangeCount; ++r) {
        for (int i = 0; i < kRanges[r].count; ++i) {
            float x = 0, y = 0;
            stbtt_aligned_quad q;
            // The pen starts at 0 for each glyph, so the x it comes back with is the advance. The
            // final 0 leaves positions unsnapped.
            stbtt_GetPackedQuad(packed[r].data(), side, side, i, &x, &y, &q, 0);
            // The highest index is 160 + 95 = 255, the last slot of the table; a longer range
            // would write past it.
            Glyph& g = _glyphs[static_cast<size_t>(kRanges[r].first + i)];
            g = Glyph{q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, x, true};
        }
    }

    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    _ascent = static_cast<float>(ascent) * scale;
    _descent = static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(lineGap) * scale;
    // The ratio of the two scales is em units over ascent-to-descent units: with 1000 and 1250, a
    // pixelHeight of 40 gives an em of 32.
    _emHeight =
        pixelHeight * stbtt_ScaleForPixelHeight(&info, 1.0f) / stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    _pixelHeight = pixelHeight;
    _width = side;
    _height = side;
    _bitmap = std::move(bitmap);
    _error.clear();
    return true;
}

} // namespace eng
