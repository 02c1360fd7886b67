// Registration of the workshop's behaviour types, so scene and template files can name them.
#pragma once

namespace eng {
class TypeRegistry;
}

namespace game {

/// Registers the slots, the trashcan, the buy button, the money display and the interface
/// widgets under their class names (and the pool's child counter, which the interface shows).
void RegisterWorkshopTypes(eng::TypeRegistry& types);

} // namespace game
