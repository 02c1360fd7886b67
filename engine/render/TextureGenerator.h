// Textures the project makes itself: small procedural images (strands, noise, stripes,
// checks, solid fills, round spots) described by a few numbers, so no image files need shipping.
#pragma once

#include "engine/core/Fields.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct TextureRecipe {
    /// "solid", "noise", "strands", "stripes", "checker", "radial" (A at the centre, B from the
    /// rim out), "blob" (a soft round spot: A in the middle, eased into B at the rim)
    std::string pattern = "solid";
    std::int32_t size = 64; ///< width and height in pixels (4 to 1024)
    Color colorA{1, 1, 1, 1};
    Color colorB{0, 0, 0, 1};
    float scale = 8.0f; ///< features per texture (stripes, checks, strands)
    std::int32_t seed = 1;

    void Fields(FieldVisitor& v) {
        Field(v, "pattern", pattern);
        Field(v, "size", size);
        Field(v, "colorA", colorA);
        Field(v, "colorB", colorB);
        Field(v, "scale", scale);
        Field(v, "seed", seed);
    }
};

/// RGBA8 pixels of the recipe, `size` × `size`, rows from the bottom. Throws
/// std::invalid_argument naming the bad field.
std::vector<std::uint8_t> GenerateTexture(const TextureRecipe& recipe);

} // namespace eng
