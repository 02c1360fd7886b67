// How well a text or an icon stands out in a drawn picture: the contrast ratio of its own pixels
// against the pixels right around it, by relative luminance (0.05 added to each side, so black on
// white is 21:1 and a colour on itself 1:1). An outlined text is measured against its outline.
#pragma once

#include "tests/e2e/render/GameRenderFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render::test {

/// The relative luminance of an sRGB colour (0..255 a channel): 0 black to 1 white.
inline double Luminance(const Rgb& c) {
    const auto linear = [](double v) {
        v /= 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double ContrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

/// The luminances of the pixels of `outer` that lie outside `inner`.
inline std::vector<double> RingLuminances(const Picture& p, const PixelBox& inner, const PixelBox& outer) {
    std::vector<double> ring;
    const PixelBox o = p.Clip(outer);
    for (int y = o.y0; y <= o.y1; ++y)
        for (int x = o.x0; x <= o.x1; ++x)
            if (x < inner.x0 || x > inner.x1 || y < inner.y0 || y > inner.y1)
                ring.push_back(Luminance(p.At(x, y)));
    return ring;
}

inline PixelBox Grown(const PixelBox& b, int by) {
    return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
}

/// What a measure found: the ratio and the two luminances it compares.
struct Contrast {
    double ratio = 0;
    double own = 0;    ///< the text's or icon's own pixels
    double around = 0; ///< the pixels right around it (or its outline)
};

/// The text in `box` against the ring of pixels 1 to `ring` pixels outside it: the text's own
/// pixels are the tenth of the box's pixels farthest in luminance from the ring's middle (the
/// letters' cores, not their blended edges). An `outlined` text is measured against its outline
/// instead where that stands out more: the tenth of the box's pixels farthest from the letters'.
inline Contrast TextContrast(const Picture& p, const PixelBox& box, int ring, bool outlined = false) {
    const double around = Median(RingLuminances(p, Grown(box, 1), Grown(box, 1 + ring)));
    std::vector<double> inside;
    const PixelBox b = p.Clip(box);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x)
            inside.push_back(Luminance(p.At(x, y)));
    if (inside.empty()) return {};
    const auto farthestTenth = [&](std::vector<double> v, double from) {
        std::sort(v.begin(), v.end(),
                  [&](double a, double c) { return std::fabs(a - from) > std::fabs(c - from); });
        v.resize(std::max<size_t>(1, v.size() / 10));
        return Median(v);
    };
    const double own = farthestTenth(inside, around);
    Contrast best{ContrastRatio(own, around), own, around};
    if (outlined) {
        const double rim = farthestTenth(inside, own);
        if (ContrastRatio(own, rim) > best.ratio) best = {ContrastRatio(own, rim), own, rim};
    }
    return best;
}

/// An icon in `box` against what lies right around it: the pixels of `ground` outside the box
/// (the square the icon is drawn on), or without one the ring of pixels 1 to `ring` pixels outside
/// the box. Its own pixels are the half of the box's pixels farthest in luminance from the
/// ground's middle (the icon's shape, whatever its parts), and their middle is compared, so a pale
/// shape on a pale ground fails even when a small bright detail stands out.
inline Contrast IconContrast(const Picture& p, const PixelBox& box, int ring,
                             const PixelBox* ground = nullptr) {
    const double around =
        Median(RingLuminances(p, Grown(box, 1), ground ? Grown(*ground, -1) : Grown(box, 1 + ring)));
    std::vector<double> own;
    const PixelBox b = p.Clip(box);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x)
            own.push_back(Luminance(p.At(x, y)));
    if (own.empty()) return {};
    std::sort(own.begin(), own.end(),
              [&](double a, double c) { return std::fabs(a - around) > std::fabs(c - around); });
    const double mine = Median(
        std::vector<double>(own.begin(), own.begin() + static_cast<std::ptrdiff_t>((own.size() + 1) / 2)));
    return {ContrastRatio(mine, around), mine, around};
}

} // namespace render::test
