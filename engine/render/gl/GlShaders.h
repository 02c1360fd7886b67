// The backend's shader sources, GLSL ES 3.00 so the same text runs on GLES 3.0 and WebGL 2.
// Attribute locations are fixed (see the constants) so every vertex layout matches every program.
// Internal to the GL backend.
#pragma once

namespace eng::glsl {

// Vertex attribute locations shared by all programs.
constexpr unsigned kPosition = 0;
constexpr unsigned kNormal = 1;
constexpr unsigned kUv = 2;
constexpr unsigned kColor = 3;
constexpr unsigned kTextKind = 4; ///< text only: 0 glyph (font atlas), 1 sprite (sheet), 2 plain
// Locations 4 to 15 of instanced programs are their instance attributes (InstancedShader.h).

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kTextVertex;
extern const char* const kTextFragment;
extern const char* const kVignetteVertex;
extern const char* const kVignetteFragment;

} // namespace eng::glsl
