// The shader programs a material may name. The engine's own are known from the start; a game
// that brings a program of its own adds its name, so a material naming neither fails at load
// (with the material's file) instead of drawing with the wrong program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The names known so far, in the order they were added.
const std::vector<std::string>& ShaderNames();
/// Whether `name` is one of them.
bool IsShaderName(std::string_view name);
/// Adds `name` (once).
void AddShaderName(std::string name);

} // namespace eng
