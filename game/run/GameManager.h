// The game manager: the run state of the mowing loop. For now it only carries the class-wide
// teardown event on which the plain singletons and the configuration register their Clear; the
// rest of the class comes with the mowing loop.
#pragma once

#include "engine/core/Event.h"
#include "game/foundation/SingleBase.h"

namespace game {

class GameManager {
public:
    /// The class-wide teardown event without arguments: raising it drops every plain singleton and
    /// the configuration, which are then rebuilt on next use. Nothing in the game raises it.
    static eng::Event<>& DestroyEvent() { return detail::GameManagerDestroyEvent(); }
};

} // namespace game
