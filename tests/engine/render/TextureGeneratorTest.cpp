#include "engine/render/TextureGenerator.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace {

/// The alpha of pixel (x, y) of a square RGBA8 picture `n` pixels wide.
int AlphaAt(const std::vector<std::uint8_t>& px, int n, int x, int y) {
    return px[(static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)) * 4 + 3];
}

TEST(TextureGeneratorTest, ARoundSpotHasABodyAndFadesOutBeforeTheRim) {
    eng::TextureRecipe recipe;
    recipe.size = 64;
    recipe.colorA = eng::Color(0, 0, 0, 1);
    recipe.colorB = eng::Color(0, 0, 0, 0);
    recipe.pattern = "blob";
    const std::vector<std::uint8_t> blob = eng::GenerateTexture(recipe);
    recipe.pattern = "radial";
    const std::vector<std::uint8_t> radial = eng::GenerateTexture(recipe);

    const int mid = 32;
    EXPECT_EQ(AlphaAt(blob, 64, mid, mid), 255);
    EXPECT_EQ(AlphaAt(blob, 64, mid + 9, mid), 255) << "solid out to a third of the radius";
    EXPECT_EQ(AlphaAt(blob, 64, 63, mid), 0) << "clear at the rim";
    EXPECT_EQ(AlphaAt(blob, 64, 0, 0), 0) << "and in the corners";
    int last = 255;
    for (int x = mid; x < 64; ++x) {
        const int a = AlphaAt(blob, 64, x, mid);
        EXPECT_LE(a, last) << "fades outwards without rings, at x " << x;
        last = a;
        // Fuller than the straight fade out to most of the radius, so a shadow shows beside what
        // casts it; softer only in the last fifth, where it melts into the ground.
        if (x - mid < 25) {
            EXPECT_GE(a, AlphaAt(radial, 64, x, mid)) << x;
        }
    }
    EXPECT_GT(AlphaAt(blob, 64, mid + 16, mid), 150) << "half way out it is still plainly there";
    EXPECT_TRUE([&] {
        eng::Texture t;
        t.SetPixels(64, 64, blob);
        return t.hasTransparency();
    }());
}

TEST(TextureGeneratorTest, AnUnknownPatternNamesTheKnownOnes) {
    eng::TextureRecipe recipe;
    recipe.pattern = "dots";
    try {
        eng::GenerateTexture(recipe);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("blob"), std::string::npos) << e.what();
    }
}

} // namespace
