// Drops the game's progress store and configuration when a test world is made and again when it
// is gone, so no test sees what another left. Declared as a world's first member it clears before
// anything else is built and after everything else (the runtime, the scene) is destroyed.
#pragma once

#include "game/data/DataSingletons.h"

namespace mf::test {

class SingletonReset {
public:
    SingletonReset() { game::ClearDataSingletons(); }
    ~SingletonReset() { game::ClearDataSingletons(); }
    SingletonReset(const SingletonReset&) = delete;
    SingletonReset& operator=(const SingletonReset&) = delete;
};

} // namespace mf::test
