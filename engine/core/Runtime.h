// The runtime the game runs in: the scene, time, random numbers, behaviour types, the engine's
// services, the state it keeps per run, and the frame with its fixed order of stages. The same
// frame runs on every platform.
#pragma once

#include "engine/core/OwnedState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace eng {

/// The stages of one frame, in the order they run.
enum class FrameStage {
    PlatformInput, ///< the platform hands over its queued input events
    PointerEvents, ///< picking and press / drag / release / click / enter / exit delivery
    Contacts,      ///< trigger contacts that began since the last frame
    Behaviours,    ///< Start for new behaviours, then Update (built in)
    Carts,         ///< path carts move their objects
    Tweens,        ///< tweens, sequences and delayed calls
    CameraRig,     ///< camera rigs, their final stage last
    EndOfFrame,    ///< deferred destruction (built in)
    Render,        ///< drawing (none in the simulator)
    Count
};

/// Names one piece of work added to a stage, to take it out again; the default names none.
struct StageWorkId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class Runtime {
public:
    explicit Runtime(std::uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime the game code runs in (the most recently created one still alive).
    static Runtime* Current();

    Scene& scene() { return *_scene; }
    Time& time() { return _time; }
    Random& random() { return _random; }
    TypeRegistry& types() { return _types; }

    /// Registers an engine service (not owned) under its type; nullptr removes it.
    template <typename T> void SetService(T* service) { _services[std::type_index(typeid(T))] = service; }
    /// The service of type T, or nullptr.
    template <typename T> T* Service() const {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// The runtime's own T, for state that code reaches by type (class-level accessors): made on
    /// first use, destroyed with the runtime once its scene is gone.
    template <typename T> T& Owned() { return _owned.Get<T>(); }
    /// The runtime's own T, or nullptr when none has been made.
    template <typename T> T* FindOwned() const { return _owned.Find<T>(); }

    /// Installs the work of a stage (replacing what was there). The built-in stages can be
    /// extended with `AddStageWork`.
    void SetStage(FrameStage stage, std::function<void()> work);
    /// Adds work to run after what a stage has already (callers that stay for the runtime's
    /// lifetime may drop the id).
    StageWorkId AddStageWork(FrameStage stage, std::function<void()> work);
    /// Takes added work out: it runs no more, also when removed during a frame or by itself.
    /// An id of no work (removed already, or replaced by `SetStage`) is a no-op.
    void RemoveStageWork(StageWorkId id);
    /// How many pieces of work a stage holds (the built-in one included).
    std::size_t StageWorkCount(FrameStage stage) const { return _stages[static_cast<size_t>(stage)].size(); }

    /// Runs one frame of `realSeconds` (the fixed step when one is set).
    void Frame(float realSeconds);
    /// With a positive step every frame lasts exactly that long, whatever the caller passes.
    void SetFixedStep(float seconds) { _fixedStep = seconds; }
    float fixedStep() const { return _fixedStep; }

    /// Asks the app to start the game afresh once the current frame is over (a runtime cannot
    /// replace itself while its frame runs).
    void RequestRestart() { _restartRequested = true; }
    /// Whether a restart was asked for since the last call.
    bool TakeRestartRequest() { return std::exchange(_restartRequested, false); }

private:
    struct StageWork {
        std::uint64_t id = 0;
        std::function<void()> work;
        bool removed = false;
    };
    /// Drops the removed work (outside a frame only: a frame walks the lists).
    void DropRemovedWork();

    Time _time;
    Random _random;
    TypeRegistry _types;
    std::unique_ptr<Scene> _scene;
    std::unordered_map<std::type_index, void*> _services;
    OwnedState _owned;
    // A deque: work a stage adds to the stage running now leaves the running work where it is.
    std::array<std::deque<StageWork>, static_cast<size_t>(FrameStage::Count)> _stages;
    std::uint64_t _lastWorkId = 0;
    bool _inFrame = false;
    bool _workRemoved = false;
    float _fixedStep = 0.0f;
    bool _restartRequested = false;
    Runtime* _previous = nullptr;
};

} // namespace eng
