#include "engine/render/gl/TextMesher.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Decodes one UTF-8 code point at `i` and moves `i` past it; malformed bytes come back as
// 0xFFFFFFFF one byte at a time, so broken text never reads past the end.
std::uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    int extra = 0;
    std::uint32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07u;
    } else {
        ++i;
        return 0xFFFFFFFFu;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFFFFFFu;
    }
    for (int k = 1; k <= extra; ++k) {
        const std::uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFFFFFFu;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

constexpr float kSpriteGap = 0.1f; ///< fraction of a sprite's size left after it
constexpr int kOutlineCopies = 12; ///< letters round the circle that make an outline

} // namespace

int TextMesher::SpriteIndex(const InlineSprite& s) const {
    const int index = s.index >= 0 ? s.index : _sprites->Find(s.name);
    return index >= 0 && index < SpriteSheet::kCount ? index : -1;
}

// Calls visit(kind, cp, color, sprite) in reading order: kind 0 a code point, 1 a sprite, 2 a
// line break. Sprites stand before the character at their byte position.
template <typename F> void TextMesher::Walk(const RichText& text, F&& visit) const {
    const std::string& s = text.plain;
    size_t run = 0;
    size_t sprite = 0;
    size_t i = 0;
    while (true) {
        while (sprite < text.sprites.size() && text.sprites[sprite].position <= i)
            visit(1, 0u, text.sprites[sprite].color, &text.sprites[sprite]), ++sprite;
        if (i >= s.size()) break;
        while (run + 1 < text.runs.size() && text.runs[run + 1].start <= i)
            ++run;
        const Color color = run < text.runs.size() ? text.runs[run].color : Color(1.0f, 1.0f, 1.0f, 1.0f);
        const std::uint32_t cp = NextCodePoint(s, i);
        if (cp == '\n')
            visit(2, cp, color, nullptr);
        else
            visit(0, cp, color, nullptr);
    }
}

void TextMesher::MeasureLines(const RichText& text) {
    _lineWidths.clear();
    _lineWidths.push_back(0.0f);
    Walk(text, [&](int kind, std::uint32_t cp, const Color&, const InlineSprite* sprite) {
        if (kind == 2) {
            _lineWidths.push_back(0.0f);
        } else if (kind == 1) {
            if (SpriteIndex(*sprite) >= 0) _lineWidths.back() += SpriteSize() * (1.0f + kSpriteGap);
        } else {
            if (cp == '\t') cp = ' ';
            if (const FontAtlas::Glyph* g = _font->Find(cp)) _lineWidths.back() += g->advance;
        }
    });
}

float TextMesher::FittedScale(const TextLabelBase& label, float unitsPerFontPixel) const {
    const float scale = label.fontSize / _font->pixelHeight() * unitsPerFontPixel;
    if (!(label.maxWidth > 0.0f) || _lineWidths.empty()) return scale;
    const float widest = *std::max_element(_lineWidths.begin(), _lineWidths.end()) * scale;
    return widest > label.maxWidth ? scale * label.maxWidth / widest : scale;
}

Vec2 TextMesher::Measure(const TextLabelBase& label, float unitsPerFontPixel) {
    if (!_font->loaded()) return Vec2(0.0f);
    MeasureLines(label.Parsed());
    const float scale = FittedScale(label, unitsPerFontPixel);
    const float widest = *std::max_element(_lineWidths.begin(), _lineWidths.end());
    const float height =
        _font->lineHeight() * static_cast<float>(_lineWidths.size() - 1) + _font->ascent() - _font->descent();
    return Vec2(widest, height) * scale;
}

int TextMesher::Append(const TextLabelBase& label, const Mat4& toTarget, float unitsPerFontPixel,
                       std::vector<TextVertex>& out) {
    if (!_font->loaded() || !(label.fontSize > 0.0f)) return 0;
    const RichText& text = label.Parsed();
    if (text.plain.empty() && text.sprites.empty()) return 0;
    MeasureLines(text);

    const float lineHeight = _font->lineHeight();
    const float blockHeight =
        lineHeight * static_cast<float>(_lineWidths.size() - 1) + _font->ascent() - _font->descent();
    // The block's top edge relative to the anchor, in baked pixels, y up.
    float top = 0.0f;
    switch (label.verticalAlignment) {
    case TextVerticalAlignment::Top:
        top = 0.0f;
        break;
    case TextVerticalAlignment::Middle:
        top = blockHeight * 0.5f;
        break;
    case TextVerticalAlignment::Bottom:
        top = blockHeight;
        break;
    }
    const auto lineStart = [&](size_t line) {
        const float w = _lineWidths[line];
        switch (label.alignment) {
        case TextAlignment::Left:
            return 0.0f;
        case TextAlignment::Right:
            return -w;
        case TextAlignment::Center:
            break;
        }
        return -w * 0.5f;
    };

    const float scale = FittedScale(label, unitsPerFontPixel);
    const Mat4 m = toTarget * glm::scale(Mat4(1.0f), Vec3(scale, scale, scale));
    int quads = 0;
    const auto quad = [&](float x0, float y0, float x1, float y1, const Vec4& uv, const Color& c,
                          float kind) {
        // (x0, y0) bottom-left, (x1, y1) top-right in baked pixels, y up; uv = (s0, t0, s1, t1)
        // with t0 at the top of the quad.
        const Vec3 bl = TransformPoint(m, Vec3(x0, y0, 0.0f));
        const Vec3 br = TransformPoint(m, Vec3(x1, y0, 0.0f));
        const Vec3 tl = TransformPoint(m, Vec3(x0, y1, 0.0f));
        const Vec3 tr = TransformPoint(m, Vec3(x1, y1, 0.0f));
        const TextVertex vbl{bl, Vec2(uv.x, uv.w), c, kind};
        const TextVertex vbr{br, Vec2(uv.z, uv.w), c, kind};
        const TextVertex vtl{tl, Vec2(uv.x, uv.y), c, kind};
        const TextVertex vtr{tr, Vec2(uv.z, uv.y), c, kind};
        out.push_back(vbl), out.push_back(vbr), out.push_back(vtr);
        out.push_back(vbl), out.push_back(vtr), out.push_back(vtl);
        ++quads;
    };

    // One pass over the text: letters (and sprites) moved by `shift` baked pixels, in their own
    // colour or, for the outline, in `rim` (sprites are left out of the outline).
    const auto pass = [&](const Vec2& shift, const Color* rim) {
        size_t line = 0;
        float penX = lineStart(0);
        float baseline = top - _font->ascent();
        Walk(text, [&](int kind, std::uint32_t cp, const Color& color, const InlineSprite* sprite) {
            if (kind == 2) {
                ++line;
                penX = lineStart(line);
                baseline -= lineHeight;
                return;
            }
            if (kind == 1) {
                const int index = SpriteIndex(*sprite);
                if (index < 0) return;
                const float size = SpriteSize();
                const float bottom = baseline + _font->descent();
                if (!rim) quad(penX, bottom, penX + size, bottom + size, _sprites->UvBox(index), color, 1.0f);
                penX += size * (1.0f + kSpriteGap);
                return;
            }
            if (cp == '\t') cp = ' ';
            const FontAtlas::Glyph* g = _font->Find(cp);
            if (!g) return;
            // Spaces only advance (stb gives them an empty, padded box).
            if (cp != ' ' && cp != 0xA0 && g->x1 > g->x0 && g->y1 > g->y0) {
                const Color c = rim ? Color(rim->r, rim->g, rim->b, rim->a * color.a) : color;
                quad(penX + g->x0 + shift.x, baseline - g->y1 + shift.y, penX + g->x1 + shift.x,
                     baseline - g->y0 + shift.y, Vec4(g->s0, g->t0, g->s1, g->t1), c, 0.0f);
            }
            penX += g->advance;
        });
    };
    if (label.outlineWidth > 0.0f && std::isfinite(label.outlineWidth)) {
        // The whole label's rim first, the letters over it: copies of every letter round a
        // circle of the outline's width, as one mesh with the letters.
        const float radius =
            std::min(label.outlineWidth, label.fontSize) / label.fontSize * _font->pixelHeight();
        for (int i = 0; i < kOutlineCopies; ++i) {
            const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kOutlineCopies);
            pass(Vec2(std::cos(angle), std::sin(angle)) * radius, &label.outlineColor);
        }
    }
    pass(Vec2(0.0f), nullptr);
    return quads;
}

} // namespace eng
