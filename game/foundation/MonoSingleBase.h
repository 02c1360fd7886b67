// Scene singletons: behaviours of which the scene holds one, reached through `Instance`. The last
// object woken becomes the instance; a caller that arrives before the wake-up finds the object in
// the running scene and gets it set up at once. A destroyed object no longer counts.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Refs.h"
#include "engine/core/Runtime.h"

#include <string>

namespace game {

/// Base of the scene singletons; T is the subclass itself and names itself in
/// `static constexpr const char* kClassName` (used in the "can not find " error line).
template <typename T> class MonoSingleBase : public eng::Behaviour {
public:
    ~MonoSingleBase() override {
        // The scene frees its objects when it goes away; forget this one so the slot never
        // refers into a destroyed scene.
        if (_instancePtr == this) {
            _instance.Reset();
            _instancePtr = nullptr;
        }
    }

    /// The scene object of type T, or nullptr (logged as an error) when the running scene has none.
    static T* Instance() {
        if (!_instance) {
            eng::Runtime* runtime = eng::Runtime::Current();
            T* found = runtime ? runtime->scene().FindObjectOfType<T>() : nullptr;
            Remember(found);
            if (found) found->ApplayOnAwake();
        }
        T* current = _instance.Get();
        if (!current) eng::Log::Error(std::string("can not find ") + T::kClassName);
        return current;
    }

protected:
    MonoSingleBase() = default;

    /// The subclass's one-time set-up (once per object, at wake-up or at the first `Instance`).
    virtual void OnAwake() = 0;

    /// Subclasses set themselves up in `OnAwake`; waking is what makes this object the instance.
    void Awake() final {
        Remember(static_cast<T*>(this));
        ApplayOnAwake();
    }

private:
    static void Remember(T* t) {
        _instance = eng::Ref<T>(t);
        _instancePtr = t;
    }

    void ApplayOnAwake() {
        if (hasOnAwake) return;
        OnAwake();
        // Set after: a set-up that throws runs again at the next chance.
        hasOnAwake = true;
    }

    bool hasOnAwake = false;
    static inline eng::Ref<T> _instance;
    // The same object as a plain address, compared in the destructor without asking the scene.
    static inline const MonoSingleBase* _instancePtr = nullptr;
};

} // namespace game
