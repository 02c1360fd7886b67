// What a click in the designer view shows of an object: its path in the scene, and for the
// object that carries its behaviours (itself, or the nearest parent with more than renderers)
// each behaviour's type and its designer fields with their values, one line each.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Object;
}

namespace game {

/// The longest value a line shows; a longer one is cut and ends in "...".
inline constexpr std::size_t kInspectorValueWidth = 28;

/// The object `hit` stands for: itself when it carries a behaviour that is not a renderer,
/// else the nearest parent that does, else itself.
eng::Object& DescribedObject(eng::Object& hit);

/// The inspector's lines for a click on `hit`.
std::vector<std::string> InspectorLines(eng::Object& hit);

} // namespace game
