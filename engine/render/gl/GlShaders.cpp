/*
 * Holds the GLSL text of three programs as vertex and fragment pairs whose out and in names must
 * match. Mesh vertices go through a model matrix, while text vertices are multiplied by uViewProj
 * alone, so they must arrive already in the space that matrix expects. The vignette needs no
 * vertex data: indices 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), which cover the
 * whole clip square.
 */
#include "engine/render/gl/GlShaders.h"

namespace eng::glsl {

// ---- Plain meshes: "lit" (and every other shader name), "unlit" with uLighting = 0 ----------

const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST; // xy scale, zw offset
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Light scales only the colour, so alpha stays that of the tint, vertex and texel. The normal is
// normalised again because interpolation shortens it. With ambient 0.45, light 1.0 and a cosine of
// 0.5, the colour is multiplied by 0.95.
const char* const kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uLightDir; // towards the light, normalised
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLighting; // 1 lit, 0 unlit
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor * texture(uMainTex, vUv);
    float diffuse = max(dot(normalize(vNormal), uLightDir), 0.0);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(mix(base.rgb, lit, uLighting), base.a);
}
)";

// ---- Text: glyphs (font atlas, coverage in .r), sprites (sprite sheet), particles (plain) --

const char* const kTextVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aKind;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vKind;
void main() {
    vUv = aUv;
    vColor = aColor;
    vKind = aKind;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The kind is a float varying, so it is compared at the midpoints 0.5 and 1.5 rather than for
// equality. Sprites keep their own colours and take only the vertex alpha. Discarded fragments
// write neither colour nor depth.
const char* const kTextFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vKind;
uniform sampler2D uFont;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
    vec4 c;
    if (vKind < 0.5) {
        c = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
    } else if (vKind > 1.5) {
        c = vColor; // particles: plain squares
    } else {
        c = texture(uSprites, vUv) * vec4(1.0, 1.0, 1.0, vColor.a);
    }
    if (c.a <= 0.003) discard;
    fragColor = c;
}
)";

// ---- Vignette: one full-screen triangle blended over the frame ------------------------------

const char* const kVignetteVertex = R"(#version 300 es
void main() {
    // A triangle covering the screen, from the vertex index alone (no buffers needed).
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Intensity 0.4 and smoothness 0.2 give inner 0.5 and outer 0.9, so alpha before the colour's own
// is 0.2 at r = 0.7 and 0.4 at the corners. The 0.02 gap keeps outer above inner, since smoothstep
// is undefined when its edges meet.
const char* const kVignetteFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uViewport; // x, y, width, height in pixels
uniform vec2 uCenter;
uniform vec4 uColor;
uniform float uIntensity;
uniform float uSmoothness;
out vec4 fragColor;
void main() {
    vec2 uv = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw;
    float aspect = uViewport.z / uViewport.w;
    vec2 d = (uv - uCenter) * vec2(aspect, 1.0);
    // 1 at a corner of a centred vignette, whatever the screen's proportions.
    float r = length(d) / length(vec2(aspect, 1.0) * 0.5);
    float inner = clamp(1.0 - uIntensity - uSmoothness * 0.5, 0.0, 0.98);
    float outer = max(inner + 0.02, 1.0 + uSmoothness * 0.5 - uIntensity * 0.5);
    float a = smoothstep(inner, outer, r) * uIntensity;
    fragColor = vec4(uColor.rgb, clamp(a * uColor.a, 0.0, 1.0));
}
)";

} // namespace eng::glsl
