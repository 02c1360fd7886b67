#include "game/feedback/MultiHaptic.h"

#include "engine/core/Runtime.h"

#include <stdexcept>
#include <string>

namespace game {
namespace {

// Releases a freshly obtained handle unless the lookup that follows it succeeds, so a failed first
// use leaves nothing behind and the next operation can simply try again.
class PendingRef {
public:
    PendingRef(eng::JavaBridge& bridge, eng::JavaRef ref) : _bridge(bridge), _ref(ref) {}
    ~PendingRef() {
        if (_ref.IsNull()) return;
        try {
            _bridge.Release(_ref);
        } catch (...) {
            // The lookup's own error is the one worth reporting.
        }
    }
    PendingRef(const PendingRef&) = delete;
    PendingRef& operator=(const PendingRef&) = delete;

    eng::JavaRef Get() const { return _ref; }
    eng::JavaRef Keep() {
        eng::JavaRef ref = _ref;
        _ref = {};
        return ref;
    }

private:
    eng::JavaBridge& _bridge;
    eng::JavaRef _ref;
};

} // namespace

MultiHaptic::State* MultiHaptic::Find() {
    eng::Runtime* runtime = eng::Runtime::Current();
    return runtime ? runtime->FindOwned<State>() : nullptr;
}

void MultiHaptic::Bind(eng::JavaBridge& bridge, const eng::SettingsStore& store) {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (!runtime) throw std::logic_error("MultiHaptic::Bind: no runtime is running to keep the binding");
    State& state = runtime->Owned<State>();
    state.Release();
    state._bridge = &bridge;
    state._store = &store;
}

void MultiHaptic::Unbind() {
    if (State* state = Find()) state->Release();
}

void MultiHaptic::State::Release() {
    if (_bridge) {
        for (eng::JavaRef* ref : {&_vibrator, &_currentActivity, &_playerClass}) {
            eng::JavaRef held = *ref;
            *ref = {};
            try {
                _bridge->Release(held);
            } catch (...) {
                // Dropping a handle the bridge no longer knows must not stop the others going.
            }
        }
    }
    _bridge = nullptr;
    _store = nullptr;
    _ready = false;
}

eng::JavaRef MultiHaptic::Held(eng::JavaRef State::*handle) {
    const State* state = Find();
    return state ? state->*handle : eng::JavaRef{};
}

MultiHaptic::State& MultiHaptic::Ready() {
    State* state = Find();
    if (!state || !state->_bridge || !state->_store)
        throw std::logic_error("MultiHaptic is used before MultiHaptic::Bind");
    if (state->_ready) return *state;

    eng::JavaBridge& bridge = *state->_bridge;
    PendingRef playerClass(bridge, bridge.FindClass(kPlayerClass));
    PendingRef activity(
        bridge, bridge.GetStaticObjectField(playerClass.Get(), "currentActivity", kActivitySignature));
    // A null here would only surface later as a puzzling bad-handle error at the first pulse.
    if (activity.Get().IsNull())
        throw std::runtime_error("MultiHaptic: " + std::string(kPlayerClass) +
                                 ".currentActivity is null (no running activity)");
    PendingRef vibrator(bridge, bridge.CallObjectMethodString(activity.Get(), "getSystemService", "vibrator",
                                                              eng::kJavaObjectSignature));
    if (vibrator.Get().IsNull())
        throw std::runtime_error(
            "MultiHaptic: getSystemService(\"vibrator\") returned null (no vibrator service)");

    state->_playerClass = playerClass.Keep();
    state->_currentActivity = activity.Keep();
    state->_vibrator = vibrator.Keep();
    state->_ready = true;
    return *state;
}

void MultiHaptic::HapTic(std::int32_t h) {
    if (Ready()._store->GetInt(kHapticKey).value_or(0) == 0) return;
    // h × 8 as a 32-bit left shift: wraps like the device's int arithmetic, without signed overflow.
    auto pulse = static_cast<std::int32_t>(static_cast<std::uint32_t>(h) << 3);
    Vibrate(static_cast<std::int64_t>(pulse));
}

void MultiHaptic::Vibrate(std::int64_t milliseconds) {
    State& state = Ready();
    state._bridge->CallVoidMethodLong(state._vibrator, "vibrate", milliseconds);
}

void MultiHaptic::Cancel() {
    State& state = Ready();
    state._bridge->CallVoidMethod(state._vibrator, "cancel");
}

bool MultiHaptic::IsAndroid() {
    Ready();
    return true;
}

} // namespace game
