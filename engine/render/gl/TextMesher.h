// Lays out a label's rich text (colour runs, inline sprites, line breaks, alignment) as quads
// for the text shader: glyphs from the font atlas, sprites from the sprite sheet. Plain CPU work
// with no GL, so layout is tested without a context; appending reuses the caller's buffer.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/SpriteSheet.h"
#include "engine/ui/TextLabelBase.h"

#include <vector>

namespace eng {

/// One corner of a text quad; six per quad (two triangles).
struct TextVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
    float kind; ///< 0 glyph, 1 sprite, 2 plain colour (particles)
};

class TextMesher {
public:
    TextMesher(const FontAtlas& font, const SpriteSheet& sprites) : _font(&font), _sprites(&sprites) {}

    /// Appends the quads of `label` to `out` and returns how many it added. The text is laid out
    /// in the label's plane (x right, y up, anchored at the origin by its alignment) with glyphs
    /// `label.fontSize × unitsPerFontPixel` high, then placed by `toTarget` (the label's
    /// world matrix, or its overlay matrix in pixels). Unknown characters and sprites are skipped.
    int Append(const TextLabelBase& label, const Mat4& toTarget, float unitsPerFontPixel,
               std::vector<TextVertex>& out);

    /// Width and height of `label`'s text block in font pixels at its font size times
    /// `unitsPerFontPixel` (a text scale), drawn smaller when it is wider than `maxWidth`.
    Vec2 Measure(const TextLabelBase& label, float unitsPerFontPixel = 1.0f);

private:
    template <typename F> void Walk(const RichText& text, F&& visit) const;
    void MeasureLines(const RichText& text);
    /// Units per baked pixel: the font size and `unitsPerFontPixel`, less when the lines just
    /// measured are wider than the label's `maxWidth`.
    float FittedScale(const TextLabelBase& label, float unitsPerFontPixel) const;
    float SpriteSize() const { return _font->ascent() - _font->descent(); }
    int SpriteIndex(const InlineSprite& s) const;

    const FontAtlas* _font;
    const SpriteSheet* _sprites;
    std::vector<float> _lineWidths; ///< baked pixels per line, reused between labels
};

} // namespace eng
