// What every app does to a fresh renderer before it draws the game: the game's instanced shaders
// and the scene's post-processing profile. Called after each (re)initialisation of the renderer.
#pragma once

#include "engine/render/gl/GlRenderer.h"

namespace game {

/// Registers the game's shaders with `renderer` and hands it the game manager's profile; false
/// (reason in `renderer.lastError()`) when a shader fails, which then draws the plain way.
bool PrepareRenderer(eng::GlRenderer& renderer);

} // namespace game
