// The game's state of one run, kept by the running runtime (`eng::Runtime::Owned`) rather than in
// statics: the singletons' instances, the pool's stacks, the live views. A new runtime starts with
// none of it, so a session starts clean without anything to reset.
#pragma once

#include "engine/core/Runtime.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

/// The running runtime's T, made on first use; throws std::logic_error naming `who` when no
/// runtime is running.
template <typename T> T& RunState(std::string_view who) {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (!runtime) throw std::logic_error(std::string(who) + ": no runtime is running to keep its state");
    return runtime->Owned<T>();
}

/// The running runtime's T if one was made, else nullptr (also when no runtime is running).
template <typename T> T* FindRunState() {
    eng::Runtime* runtime = eng::Runtime::Current();
    return runtime ? runtime->FindOwned<T>() : nullptr;
}

} // namespace game
