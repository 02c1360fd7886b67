// Plain singletons made on first use: the progress store and its settings wrapper. Each subclass T
// has its own instance slot; the instance is stored before its Init runs, so code reached from
// Init that asks for the instance gets the object being set up. Clear drops it; the next read
// builds a fresh one.
#pragma once

#include "engine/core/Event.h"

#include <exception>
#include <memory>

namespace game {

namespace detail {
/// Storage of the class-wide teardown event that `GameManager::DestroyEvent()` hands out. It lives
/// here, not in the game manager's header, so the bases never include the game manager (which
/// itself uses the progress store and would close an include cycle).
inline eng::Event<>& GameManagerDestroyEvent() {
    static eng::Event<> event;
    return event;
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
    static const std::shared_ptr<T>& Shared() {
        if (!_instance) {
            // A throwing constructor leaves nothing stored, so the next read tries again.
            std::shared_ptr<T> made(new T());
            _instance = made;
            try {
                static_cast<SingleBase&>(*made).Init();
            } catch (...) {
                // Stored already: the next read returns it without a second Init.
                RegisterClear();
                throw;
            }
            RegisterClear();
        }
        return _instance;
    }

    /// Forgets the instance; the next read of `Instance` builds and initialises a new one.
    static void Clear() { _instance.reset(); }

protected:
    SingleBase() = default;

    /// Forces creation of the instance.
    static void CheckInit() { (void)Instance(); }

    /// Subclass set-up, run once right after the base has created and stored the instance.
    virtual void Init() = 0;

private:
    static void RegisterClear() {
        detail::GameManagerDestroyEvent().Add([] { Clear(); });
    }

    static inline std::shared_ptr<T> _instance;
};

} // namespace game
