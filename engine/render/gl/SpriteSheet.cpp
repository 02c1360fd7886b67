/*
 * Draws a grid of small icons into one RGBA byte buffer and maps sprite names and numbers to cells
 * and texture boxes. MakeDefault allocates a cleared image and then calls Coin, Face or Disc for
 * each cell; these shapes are built from discs, rings and arcs, and every pixel ends in Blend.
 * Shapes are layered, so the order of the draw calls decides what stays visible. Names live in a
 * separate map that SetName fills and Find scans; UvBox works from the grid constants alone and
 * reads neither the pixels nor the names.
 */
#include "engine/render/gl/SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {
namespace {

struct Rgba {
    float r, g, b, a;
};

// Source-over blending with straight (not premultiplied) alpha: the mixed colour is divided by the
// resulting alpha. Half coverage of an opaque colour on an empty pixel therefore keeps the full
// colour and stores alpha 128, so soft edges do not darken. The caller keeps x and y inside the
// image, as the index is not checked.
void Blend(std::vector<std::uint8_t>& px, int stride, int x, int y, const Rgba& c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    std::uint8_t* p = &px[(static_cast<size_t>(y) * stride + x) * 4];
    const float dstA = p[3] / 255.0f;
    const float outA = a + dstA * (1.0f - a);
    auto mix = [&](std::uint8_t dst, float src) {
        // The lower bound keeps the division finite when the resulting alpha is tiny.
        const float v = (src * a + dst / 255.0f * dstA * (1.0f - a)) / std::max(outA, 1e-6f);
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    p[0] = mix(p[0], c.r);
    p[1] = mix(p[1], c.g);
    p[2] = mix(p[2], c.b);
    p[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
}

// A filled disc (cx, cy, radius in cell pixels), anti-aliased over one pixel.
void Disc(std::vector<std::uint8_t>& px, int stride, int cellX, int cellY, float cx, float cy, float radius,
          const Rgba& c) {
    const int cell = SpriteSheet::kCell;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            // Distance is taken from the pixel's centre, hence the 0.5. With radius 14.5 a pixel
            // is fully covered up to distance 14 and untouched from 15 on. The loops visit this
            // cell only, so a shape that is too large is cut at the cell's edge and does not spill
            // into a neighbour.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            Blend(px, stride, cellX * cell + x, cellY * cell + y, c,
                  std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
        }
}

// A ring between two radii.
void Ring(std::vector<std::uint8_t>& px, int stride, int cellX, int cellY, float cx, float cy, float inner,
          float outer, const Rgba& c) {
    const int cell = SpriteSheet::kCell;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The smaller of two coverages: inside the outer edge and outside the inner one, each
            // softened over one pixel.
            const float cov =
                std::min(std::clamp(outer - d + 0.5f, 0.0f, 1.0f), std::clamp(d - inner + 0.5f, 0.0f, 1.0f));
            Blend(px, stride, cellX * cell + x, cellY * cell + y, c, cov);
        }
}

// Painted from back to front: dark rim, gold body, inner ring, then a slightly transparent
// highlight up and to the left.
void Coin(std::vector<std::uint8_t>& px, int stride, int cx, int cy) {
    const float m = SpriteSheet::kCell / 2.0f;
    Disc(px, stride, cx, cy, m, m, 14.5f, {0.72f, 0.47f, 0.05f, 1.0f});
    Disc(px, stride, cx, cy, m, m, 12.5f, {1.0f, 0.80f, 0.15f, 1.0f});
    Ring(px, stride, cx, cy, m, m, 8.5f, 10.0f, {0.85f, 0.60f, 0.08f, 1.0f});
    Disc(px, stride, cx, cy, m - 4.0f, m - 4.0f, 2.5f, {1.0f, 0.96f, 0.7f, 0.9f});
}

void Face(std::vector<std::uint8_t>& px, int stride, int cx, int cy, const Rgba& skin, bool smile) {
    const float m = SpriteSheet::kCell / 2.0f;
    const Rgba dark{0.25f, 0.15f, 0.05f, 1.0f};
    Disc(px, stride, cx, cy, m, m, 14.5f, skin);
    Disc(px, stride, cx, cy, m - 5.0f, m - 3.5f, 2.0f, dark);
    Disc(px, stride, cx, cy, m + 5.0f, m - 3.5f, 2.0f, dark);
    // Mouth: the lower (smile) or upper (frown) part of a ring below the eyes.
    const int cell = SpriteSheet::kCell;
    // Rows grow downwards. With m = 16 the smile's circle is centred at y = 18 and its lower half
    // reaches down to 25; the frown's is centred at 27 and its upper half rises to 20, so both
    // mouths stay below the eyes.
    const float my = smile ? m + 2.0f : m + 11.0f;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            const float d = std::hypot(x + 0.5f - m, y + 0.5f - my);
            const bool half = smile ? y + 0.5f > my : y + 0.5f < my;
            if (!half) continue;
            const float cov =
                std::min(std::clamp(7.0f - d + 0.5f, 0.0f, 1.0f), std::clamp(d - 5.5f + 0.5f, 0.0f, 1.0f));
            Blend(px, stride, cx * cell + x, cy * cell + y, dark, cov);
        }
}

} // namespace

SpriteSheet SpriteSheet::MakeDefault() {
    SpriteSheet s;
    const int stride = kColumns * kCell;
    // Must come before any drawing, since Blend writes by index into existing pixels. Zero bytes
    // make the background fully transparent.
    s._pixels.assign(static_cast<size_t>(stride) * kRows * kCell * 4, 0);
    const Rgba yellow{1.0f, 0.85f, 0.3f, 1.0f};
    for (int i = 0; i < kCount; ++i) {
        // Sprites are numbered row by row: 12 falls in column 0 of row 3.
        const int cx = i % kColumns;
        const int cy = i / kColumns;
        switch (i) {
        case 1:  // gold coin
        case 12: // gold coin 2
            Coin(s._pixels, stride, cx, cy);
            break;
        case 2: { // stopwatch
            const float m = kCell / 2.0f;
            // The smaller white disc over this one leaves a blue rim 3 pixels wide, and the last
            // disc adds the knob at the top.
            Disc(s._pixels, stride, cx, cy, m, m + 1.5f, 13.0f, {0.2f, 0.55f, 0.9f, 1.0f});
            Disc(s._pixels, stride, cx, cy, m, m + 1.5f, 10.0f, {0.95f, 0.97f, 1.0f, 1.0f});
            Disc(s._pixels, stride, cx, cy, m, 2.5f, 2.5f, {0.2f, 0.55f, 0.9f, 1.0f});
            break;
        }
        case 3: // order: a white disc with a blue rim
            Disc(s._pixels, stride, cx, cy, kCell / 2.0f, kCell / 2.0f, 14.0f, {0.3f, 0.45f, 0.8f, 1.0f});
            Disc(s._pixels, stride, cx, cy, kCell / 2.0f, kCell / 2.0f, 11.0f, {1.0f, 1.0f, 1.0f, 1.0f});
            break;
        case 10: // unwell
        case 13: // wry smile
        case 15: // sad
            Face(s._pixels, stride, cx, cy, {0.75f, 0.85f, 0.45f, 1.0f}, false);
            break;
        default: // the happy faces
            Face(s._pixels, stride, cx, cy, yellow, true);
            break;
        }
    }
    s.SetName("SetIcon", 1);
    s.SetName("coin", 1);
    return s;
}

void SpriteSheet::SetName(std::string name, int index) {
    if (index < 0 || index >= kCount)
        throw std::out_of_range("index: sprite " + std::to_string(index) + " of a sheet of " +
                                std::to_string(kCount));
    if (name.empty()) throw std::invalid_argument("name: empty sprite name");
    // A name that already exists is moved to the new sprite, while several names may share one
    // sprite, as "SetIcon" and "coin" do.
    _names[std::move(name)] = index;
}

int SpriteSheet::Find(std::string_view name) const {
    // A handful of names: a scan compares views and builds no key string per lookup.
    for (const auto& [key, index] : _names)
        if (key == name) return index;
    // SetName refuses negative numbers, so -1 cannot be mistaken for a sprite.
    return -1;
}

// Sprite 5 is column 1, row 1; in the 128-pixel image its box runs from 32.5/128 to 63.5/128 on
// both axes.
Vec4 SpriteSheet::UvBox(int index) const {
    const float cx = static_cast<float>(index % kColumns);
    const float cy = static_cast<float>(index / kColumns);
    // Half a texel inset, so linear filtering never reaches a neighbour.
    const float inset = 0.5f;
    const float w = static_cast<float>(width());
    const float h = static_cast<float>(height());
    return Vec4((cx * kCell + inset) / w, (cy * kCell + inset) / h, ((cx + 1) * kCell - inset) / w,
                ((cy + 1) * kCell - inset) / h);
}

} // namespace eng
