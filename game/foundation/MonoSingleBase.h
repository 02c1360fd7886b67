// Scene singletons: behaviours of which the scene holds one, reached through `Instance`. The last
// object woken becomes the instance; a caller that arrives before the wake-up finds the object in
// the running scene and gets it set up at once. A destroyed object no longer counts. The instance
// slot is kept by the object's runtime, so it goes with the scene it points into.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Refs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <string>

namespace game {

/// Base of the scene singletons; T is the subclass itself and names itself in
/// `static constexpr const char* kClassName` (used in the "can not find " error line).
template <typename T> class MonoSingleBase : public eng::Behaviour {
public:
    /// The scene object of type T, or nullptr (logged as an error) when the running scene has none.
    static T* Instance() {
        eng::Runtime* runtime = eng::Runtime::Current();
        T* current = nullptr;
        if (runtime) {
            Slot& slot = runtime->Owned<Slot>();
            current = slot.instance.Get();
            if (!current) {
                current = runtime->scene().FindObjectOfType<T>();
                slot.instance = eng::Ref<T>(current);
                if (current) current->ApplayOnAwake();
            }
        }
        if (!current) eng::Log::Error(std::string("can not find ") + T::kClassName);
        return current;
    }

protected:
    MonoSingleBase() = default;

    /// The instance if the running scene has one woken already; neither searched for nor logged.
    static T* Woken() {
        eng::Runtime* runtime = eng::Runtime::Current();
        const Slot* slot = runtime ? runtime->FindOwned<Slot>() : nullptr;
        return slot ? slot->instance.Get() : nullptr;
    }

    /// The subclass's one-time set-up (once per object, at wake-up or at the first `Instance`).
    virtual void OnAwake() = 0;

    /// Subclasses set themselves up in `OnAwake`; waking is what makes this object the instance.
    void Awake() final {
        eng::Runtime& runtime = scene().runtime();
        runtime.Owned<Slot>().instance = eng::Ref<T>(static_cast<T*>(this));
        ApplayOnAwake();
    }

private:
    struct Slot {
        eng::Ref<T> instance;
    };

    void ApplayOnAwake() {
        if (hasOnAwake) return;
        OnAwake();
        // Set after: a set-up that throws runs again at the next chance.
        hasOnAwake = true;
    }

    bool hasOnAwake = false;
};

} // namespace game
