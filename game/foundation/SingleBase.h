// Plain singletons made on first use: the progress store and its settings wrapper. Each subclass T
// has its own instance slot, kept by the running runtime, so a new runtime starts without one; the
// instance is stored before its Init runs, so code reached from Init that asks for the instance
// gets the object being set up. Clear drops it; the next read builds a fresh one.
#pragma once

#include "engine/core/Event.h"
#include "game/foundation/RunState.h"

#include <exception>
#include <memory>

namespace game {

namespace detail {
struct TeardownEvent {
    eng::Event<> event;
};
/// The class-wide teardown event of the running runtime, which `GameManager::DestroyEvent()`
/// hands out. It lives here, not in the game manager's header, so the bases never include the
/// game manager (which itself uses the progress store and would close an include cycle).
inline eng::Event<>& GameManagerDestroyEvent() {
    return RunState<TeardownEvent>("GameManager::DestroyEvent").event;
}

/// The name a singleton goes by in errors.
template <typename T> constexpr const char* SingletonName() {
    if constexpr (requires { T::kClassName; })
        return T::kClassName;
    else
        return "SingleBase";
}
} // namespace detail

/// Base of the plain singletons; T is the subclass itself and must let the base construct it
/// (`friend class SingleBase<T>;` beside a private parameterless constructor).
template <typename T> class SingleBase {
public:
    virtual ~SingleBase() = default;
    SingleBase(const SingleBase&) = delete;
    SingleBase& operator=(const SingleBase&) = delete;

    /// The instance, created (and initialised) on first read; never null.
    static T* Instance() { return Shared().get(); }

    /// The instance as shared ownership, for holders that must outlive a `Clear` safely.
    /// Needs a running runtime (std::logic_error without one).
    static const std::shared_ptr<T>& Shared() {
        Slot& slot = RunState<Slot>(detail::SingletonName<T>());
        if (!slot.instance) {
            // A throwing constructor leaves nothing stored, so the next read tries again.
            std::shared_ptr<T> made(new T());
            slot.instance = made;
            try {
                static_cast<SingleBase&>(*made).Init();
            } catch (...) {
                // Stored already: the next read returns it without a second Init.
                ListenForTeardown(slot);
                throw;
            }
            ListenForTeardown(slot);
        }
        return slot.instance;
    }

    /// Forgets the instance of the running runtime; the next read of `Instance` builds and
    /// initialises a new one.
    static void Clear() {
        if (Slot* slot = FindRunState<Slot>()) slot->instance.reset();
    }

protected:
    SingleBase() = default;

    /// Forces creation of the instance.
    static void CheckInit() { (void)Instance(); }

    /// Subclass set-up, run once right after the base has created and stored the instance.
    virtual void Init() = 0;

private:
    struct Slot {
        std::shared_ptr<T> instance;
        bool listening = false; ///< its Clear is on the runtime's teardown event
    };

    /// Puts the slot's Clear on the teardown event once: the event and the slot belong to the
    /// same runtime, so one listener serves every instance the slot will hold.
    static void ListenForTeardown(Slot& slot) {
        if (slot.listening) return;
        detail::GameManagerDestroyEvent().Add([&slot] { slot.instance.reset(); });
        slot.listening = true;
    }
};

} // namespace game
