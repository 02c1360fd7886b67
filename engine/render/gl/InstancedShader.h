// A shader that draws every renderer of one mesh and material in instanced draws, described by
// whoever owns it: its GLSL ES 3.00 sources, the values each instance carries, and the material
// properties it reads as uniforms at each draw. The renderer knows nothing of what such a shader
// draws: it is registered with `GlRenderer::RegisterInstancedShader`, and every renderer whose
// first material names it is gathered into its instanced draws.
//
// What the renderer hands every instanced shader, by fixed names and locations:
//  - the mesh's vertex attributes at locations 0 (position), 1 (normal), 2 (uv), 3 (colour);
//  - `uViewProj` (mat4), `uColor` (the material's colour), `uMainTex` (sampler, the material's
//    "_MainTex"), `uTexST` (its scale in xy, offset in zw), `uLightDir` (towards the light),
//    `uLightColor`, `uAmbient`, and `uHeightRange` (the mesh's lowest and highest local y).
// A uniform the program does not use is simply not set.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/draw/InstanceLayout.h"

#include <string>
#include <vector>

namespace eng {

/// A material property handed to the program as a uniform before each draw.
struct MaterialUniform {
    enum class Kind { Float, Vector };
    std::string uniform;  ///< the GLSL name, e.g. "uWind" or "uPoints[2]"
    std::string property; ///< the material's property, e.g. "_Wind"
    Kind kind = Kind::Float;
    Vec4 fallback{0.0f}; ///< used while the material has no such property (x for a float)
};

struct InstancedShader {
    std::string name; ///< the material shader name that selects it
    std::string vertexSource;
    std::string fragmentSource;
    std::vector<InstanceAttribute> instanceAttributes;
    std::vector<MaterialUniform> uniforms;
};

} // namespace eng
