/*
 * Turns a recipe into pixels one by one. The pattern yields a blend factor t at the pixel's
 * centre, Mix takes the colour that far from A to B, and Byte rounds each channel to 8 bits. The
 * noise and strands patterns also draw on TilingNoise, which smooths between Hash values at cell
 * corners.
 */
#include "engine/render/TextureGenerator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

namespace {

// A small integer hash: the same seed always gives the same picture.
float Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Unsigned arithmetic wraps on overflow by definition, which these multiplications rely on.
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Value noise that wraps around the texture's edges, so the texture tiles.
float TilingNoise(float u, float v, int cells, std::uint32_t seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        // The second modulo brings negative indices into range: with 8 cells, 8 becomes 0 and -1
        // becomes 7, so opposite edges share their values.
        const auto wi = static_cast<std::uint32_t>(((i % cells) + cells) % cells);
        const auto wj = static_cast<std::uint32_t>(((j % cells) + cells) % cells);
        return Hash(wi, wj, seed);
    };
    // Eased weights are flat at 0 and 1, which hides creases at cell borders; 0.25 becomes about
    // 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

Color Mix(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Color(Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t));
}

// Distance from the texture's centre, 1 at the middle of each edge.
float FromCentre(float u, float v) {
    return std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
}

std::uint8_t Byte(float c) {
    // Clamping first keeps the rounded value within a byte; 0.5 gives 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::vector<std::uint8_t> GenerateTexture(const TextureRecipe& r) {
    if (r.size < 4 || r.size > 1024) throw std::invalid_argument("size: must be from 4 to 1024 pixels");
    // Written as a negation so that NaN is refused too.
    if (!(r.scale > 0.0f) || r.scale > 512.0f)
        throw std::invalid_argument("scale: must be above 0 and at most 512");
    const int n = r.size;
    // The fraction is dropped, so 2.9 gives 2 cells, and anything below 1 still gives one. Noise
    // needs a whole number of cells to wrap.
    const int cells = std::max(1, static_cast<int>(r.scale));
    const auto seed = static_cast<std::uint32_t>(r.seed);
    std::vector<std::uint8_t> px(static_cast<size_t>(n) * static_cast<size_t>(n) * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres, so u stays strictly between 0 and 1; with 4 pixels it runs
            // from 0.125 to 0.875.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(n);
            float t = 0.0f;
            if (r.pattern == "solid") {
                t = 0.0f;
            } else if (r.pattern == "noise") {
                // The weights add up to 1, so t stays in range. The finer layer takes another seed
                // to keep it from echoing the coarse one.
                t = 0.6f * TilingNoise(u, v, cells, seed) + 0.4f * TilingNoise(u, v, cells * 4, seed + 7);
            } else if (r.pattern == "strands") {
                // Vertical strands: bright tips fading into darker roots, with noise between them.
                const float strand =
                    0.5f +
                    0.5f * std::sin((u * static_cast<float>(cells) + 0.3f * TilingNoise(u, v, 4, seed)) *
                                    2.0f * kPi);
                // The terms sum to between -0.1 and 1, so the clamp mainly trims the low end.
                t = std::clamp(0.55f * v + 0.3f * strand + 0.25f * TilingNoise(u, v, cells * 2, seed + 3) -
                                   0.1f,
                               0.0f, 1.0f);
            } else if (r.pattern == "stripes") {
                // The first half of each cell is colour A: with 8 cells, u = 0.1 lands at 0.8 and
                // gives B.
                t = std::fmod(u * static_cast<float>(cells), 1.0f) < 0.5f ? 0.0f : 1.0f;
            } else if (r.pattern == "checker") {
                // Neighbouring cells differ in parity: cell (2, 3) sums to 5, which is odd, and
                // gives colour B.
                const int cx = static_cast<int>(u * static_cast<float>(cells)),
                          cy = static_cast<int>(v * static_cast<float>(cells));
                t = static_cast<float>((cx + cy) & 1);
            } else if (r.pattern == "radial") {
                // Corners lie about 1.41 from the centre, so the clamp makes them plain colour B.
                t = std::clamp(FromCentre(u, v), 0.0f, 1.0f);
            } else if (r.pattern == "blob") {
                // A soft round spot: colour A out to a third of the radius, then an eased fade
                // into colour B at the rim, so it has a body and no visible edge.
                const float s = std::clamp((FromCentre(u, v) - 0.35f) / 0.65f, 0.0f, 1.0f);
                // A distance of 0.675 gives s = 0.5 and t = 0.5, halfway through the fade.
                t = s * s * (3.0f - 2.0f * s);
            } else {
                // Reached at the first pixel, since the size is at least 4.
                throw std::invalid_argument(
                    "pattern: '" + r.pattern +
                    "' is not one of solid, noise, strands, stripes, checker, radial, blob");
            }
            const Color c = Mix(r.colorA, r.colorB, t);
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)) * 4;
            px[i] = Byte(c.r);
            px[i + 1] = Byte(c.g);
            px[i + 2] = Byte(c.b);
            px[i + 3] = Byte(c.a);
        }
    }
    return px;
}

} // namespace eng
