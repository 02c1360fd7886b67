// The game's state that lives outside any scene: the progress store (`DataManager`, `SaveCtr`)
// and the loaded configuration (`GameConfig`). A session drops them when it starts and when it
// ends, and so does every test, so none starts from another's memory.
#pragma once

namespace game {

/// Drops the progress store and the configuration; the next use makes them again from the
/// runtime's settings store and assets.
void ClearDataSingletons();

} // namespace game
