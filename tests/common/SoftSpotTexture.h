// A texture with clear texels: a soft round white spot that fades to clear at its rim, clear in
// its corners, as a soft shadow is drawn. For tests of how see-through texels are drawn.
#pragma once

#include "engine/render/Texture.h"
#include "engine/render/TextureGenerator.h"

#include <memory>

namespace mf::test {

inline std::shared_ptr<eng::Texture> SoftSpotTexture() {
    eng::TextureRecipe spot;
    spot.pattern = "blob";
    spot.colorA = eng::Color(1, 1, 1, 1);
    spot.colorB = eng::Color(1, 1, 1, 0);
    auto texture = std::make_shared<eng::Texture>();
    texture->SetPixels(spot.size, spot.size, eng::GenerateTexture(spot));
    return texture;
}

} // namespace mf::test
