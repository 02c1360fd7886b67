// Registers every behaviour type of the game, so scene and template files can name them.
#pragma once

namespace eng {
class TypeRegistry;
}

namespace game {

void RegisterGameTypes(eng::TypeRegistry& types);

} // namespace game
