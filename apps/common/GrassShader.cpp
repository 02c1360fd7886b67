/*
 * Describes the grass shader as data: the GLSL sources, the per-instance attributes and the
 * uniforms tied to material properties by name. GrassShader only fills in the description.
 * Attribute locations, uniform names and the blade count appear both in the GLSL and in the C++
 * and must change together.
 */
#include "apps/common/GrassShader.h"

namespace game {
namespace {

// The vertex shader writes this number out again, as the size of uBlades and as its loop's limit.
constexpr int kBladeCount = 5; // "_position" … "_position4"

// Each blade is vec4(world x, world z, marker, 0). A tuft within uArea of a blade leans away
// from it (more at its tip than at its root), is pressed down and darkened, strongest right
// under the blade.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aWorld0;
layout(location = 5) in vec4 aWorld1;
layout(location = 6) in vec4 aWorld2;
layout(location = 7) in vec4 aWorld3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform float uArea;
uniform vec4 uBlades[5];
uniform vec2 uHeightRange; // the mesh's lowest and highest local y
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vShade;
void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    vec4 wp = world * vec4(aPosition, 1.0);
    vec2 root = world[3].xz;
    float bend = 0.0;
    vec2 away = vec2(0.0);
    if (uArea > 0.0) {
        for (int i = 0; i < 5; ++i) {
            vec4 blade = uBlades[i];
            if (blade.z < -0.5) continue;
            vec2 d = root - blade.xy;
            float dist = length(d);
            float k = 1.0 - dist / uArea;
            if (k > bend) {
                bend = k;
                away = dist > 1e-4 ? d / dist : vec2(1.0, 0.0);
            }
        }
    }
    float span = max(uHeightRange.y - uHeightRange.x, 1e-4);
    float tip = clamp((aPosition.y - uHeightRange.x) / span, 0.0, 1.0);
    float height = wp.y - world[3].y;
    wp.xz += away * (bend * tip * abs(height) * 0.9);
    wp.y -= height * bend * 0.6;
    vShade = 1.0 - 0.45 * bend;
    vNormal = mat3(world) * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor * aTint;
    gl_Position = uViewProj * wp;
}
)";

// For a unit uLightDir the diffuse part runs from 0.2 facing away to 0.8 facing the light. vShade
// darkens the colour but leaves alpha alone.
const char* const kFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vShade;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor * texture(uMainTex, vUv);
    // Tufts face every way: soften the light so their shaded sides do not go black.
    float diffuse = max(dot(normalize(vNormal), uLightDir), 0.0) * 0.6 + 0.2;
    fragColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse) * vShade, base.a);
}
)";

} // namespace

eng::InstancedShader GrassShader() {
    eng::InstancedShader s;
    s.name = kGrassShaderName;
    s.vertexSource = kVertex;
    s.fragmentSource = kFragment;
    // A mat4 fills four locations, one for each column, so the matrix takes 4 to 7 and the tint
    // follows at 8.
    s.instanceAttributes = {{eng::InstanceValue::WorldMatrix, 4}, {eng::InstanceValue::Tint, 8}};
    // The default reach of 0 skips the blade loop, leaving tufts upright. With a reach of 2 and
    // the nearest blade 0.5 away the bend is 0.75: the tuft loses 45% of its height and its shade
    // falls to about 0.66.
    s.uniforms.push_back({"uArea", "_area", eng::MaterialUniform::Kind::Float, eng::Vec4(0.0f)});
    // A blade never written is parked, not at the origin.
    const eng::Vec4 parked(-100.0f, -100.0f, -1.0f, 0.0f);
    // The first property has no number: uBlades[0] reads "_position", uBlades[3] reads
    // "_position3". The parked marker of -1 is below the shader's limit of -0.5, so an unset blade
    // bends nothing.
    for (int i = 0; i < kBladeCount; ++i) {
        const std::string index = std::to_string(i);
        s.uniforms.push_back({"uBlades[" + index + "]", i == 0 ? "_position" : "_position" + index,
                              eng::MaterialUniform::Kind::Vector, parked});
    }
    return s;
}

} // namespace game
