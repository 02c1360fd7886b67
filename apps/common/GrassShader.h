// The lawn's tufts as the GPU draws them: one instanced shader for every tuft, which leans the
// tufts near the mower's blades away from them, presses them down and darkens them. It reads the
// grass material's "_area" (the reach) and "_position", "_position1" … "_position4" (x, y = a
// blade's world x, z; z = a marker, below -0.5 while the blade is parked), which the game writes.
#pragma once

#include "engine/render/gl/InstancedShader.h"
#include "game/lawn/LawnTypes.h"

namespace game {

/// The grass shader's description, ready for `GlRenderer::RegisterInstancedShader`.
eng::InstancedShader GrassShader();

} // namespace game
