/*
 * Turns queued pointer events into calls on scene objects. TakeQueued moves the queue into the
 * frame's list in one stage and Process drains that list in another, handling the events in turn:
 * pick the object under the pointer, update the hover chain, then act on the press state. Targets
 * are chosen at the press and held as references until EndPress clears them, so drags and the
 * release go back to the objects chosen then.
 */
#include "engine/input/PointerInput.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/PointerHandlers.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

namespace eng {

namespace {

/// The first object from `start` upwards with an active behaviour implementing H.
template <typename H> Object* FindHandler(Object* start) {
    for (Object* o = start; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr) {
        for (const auto& b : o->behaviours())
            if (dynamic_cast<H*>(b.get()) && b->isActiveAndEnabled()) return o;
    }
    return nullptr;
}

/// Calls `call` on every active behaviour of `target` implementing H, each inside the boundary.
template <typename H, typename F> void Send(Object* target, F&& call) {
    if (!target) return;
    // A handler may destroy the target or change its behaviours, so the reference is tested before
    // each step, and the loop goes by index and rereads the size.
    const ObjectRef ref(target);
    for (size_t i = 0; i < target->behaviours().size(); ++i) {
        if (!ref) return;
        Behaviour* b = target->behaviours()[i].get();
        auto* h = dynamic_cast<H*>(b);
        if (!h || !b->isActiveAndEnabled()) continue;
        target->scene().Guard(*b, "pointer event", [&] { call(*h); });
    }
}

std::vector<ObjectRef> Chain(Object* o) {
    std::vector<ObjectRef> chain;
    for (; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        chain.emplace_back(o);
    return chain;
}

bool InChain(const std::vector<ObjectRef>& chain, const ObjectRef& o) {
    return std::find(chain.begin(), chain.end(), o) != chain.end();
}

} // namespace

void PointerInput::Install(Runtime& runtime, PointerInput& input) {
    runtime.SetService<PointerInput>(&input);
    runtime.SetStage(FrameStage::PlatformInput, [&input] { input.TakeQueued(); });
    runtime.SetStage(FrameStage::PointerEvents, [&runtime, &input] { input.Process(runtime.scene()); });
}

std::optional<PointerHit> PointerInput::Pick(Scene& scene, Vec2 screen) const {
    auto* physics = scene.runtime().Service<PhysicsSystem>();
    if (!physics) return std::nullopt;
    for (Camera* cam : CameraRegistry::PointerCameras(scene)) {
        const Vec4 r = cam->pixelRect();
        // Outside this camera's rectangle (its edges count as inside) the next camera gets its
        // turn, as it does after a ray that hits nothing.
        if (screen.x < r.x || screen.y < r.y || screen.x > r.x + r.z || screen.y > r.y + r.w) continue;
        const Ray ray = cam->ScreenPointToRay(screen);
        if (auto hit = physics->Pick(ray, cam->farClipPlane(), cam->cullingMask()))
            return PointerHit{ObjectRef(hit->object), hit->point};
    }
    return std::nullopt;
}

void PointerInput::TakeQueued() {
    _frameEvents.insert(_frameEvents.end(), _queue.begin(), _queue.end());
    _queue.clear();
}

void PointerInput::Process(Scene& scene) {
    std::vector<PointerEvent> events;
    // Swapping empties the member first, so events handed over while handlers run cannot disturb
    // the loop below.
    events.swap(_frameEvents);
    for (const PointerEvent& e : events)
        Handle(scene, e);
}

void PointerInput::UpdateHover(Object* over) {
    std::vector<ObjectRef> chain = Chain(over);
    PointerEventData data = _data;
    // Leave what is no longer under the pointer (innermost first), then enter the new objects.
    for (const ObjectRef& old : _hovered)
        if (old && !InChain(chain, old))
            Send<PointerExitHandler>(old.Get(), [&](auto& h) { h.OnPointerExit(data); });
    // Outermost first, the reverse of leaving. Moving from child B to its sibling C under parent A
    // exits B and enters C; A is in both chains and hears nothing.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (*it && !InChain(_hovered, *it))
            Send<PointerEnterHandler>(it->Get(), [&](auto& h) { h.OnPointerEnter(data); });
    // Replaced only now, because both loops compare against the old chain.
    _hovered = std::move(chain);
}

void PointerInput::Handle(Scene& scene, const PointerEvent& e) {
    // A cancel carries no position of its own: it keeps the last one and picks nothing.
    const bool cancel = e.action == PointerAction::Cancel;
    const auto hit = cancel ? std::nullopt : Pick(scene, e.position);
    Object* over = hit ? hit->object.Get() : nullptr;
    if (!cancel) _data.position = e.position;
    _data.currentObject = ObjectRef(over);
    _data.worldPosition = hit ? hit->worldPosition : Vec3(0.0f);
    UpdateHover(over);

    switch (e.action) {
    case PointerAction::Down: {
        _pressed = true;
        _data.pressPosition = e.position;
        _data.dragging = false;
        // Each kind of handler is sought on its own, so a child can take the press while an object
        // above it takes the drag.
        Object* pressTarget = FindHandler<PointerDownHandler>(over);
        _clickTarget = ObjectRef(FindHandler<PointerClickHandler>(over));
        _dragTarget = ObjectRef(FindHandler<DragHandler>(over));
        // An object that handles clicks but no press still becomes the press object, and so gets
        // the up or the cancel.
        if (!pressTarget) pressTarget = _clickTarget.Get();
        _data.pressObject = ObjectRef(pressTarget);
        const PointerEventData data = _data;
        Send<PointerDownHandler>(pressTarget, [&](auto& h) { h.OnPointerDown(data); });
        break;
    }
    case PointerAction::Move: {
        if (!_pressed) break;
        // With the threshold at 10, a press at (100, 100) and a move to (106, 108) are exactly 10
        // pixels apart and start the drag. The flag stays set until the press ends, so moving back
        // does not make it a click again.
        if (!_data.dragging && glm::length(e.position - _data.pressPosition) >= dragThreshold)
            _data.dragging = true;
        if (_data.dragging) {
            const PointerEventData data = _data;
            Send<DragHandler>(_dragTarget.Get(), [&](auto& h) { h.OnDrag(data); });
        }
        break;
    }
    case PointerAction::Up: {
        if (!_pressed) break;
        const PointerEventData data = _data;
        Send<PointerUpHandler>(_data.pressObject.Get(), [&](auto& h) { h.OnPointerUp(data); });
        // The click handler is sought again from what is under the pointer now, so a release on
        // another child of the same clickable parent still counts, unless that child handles
        // clicks itself.
        if (!data.dragging && _clickTarget && FindHandler<PointerClickHandler>(over) == _clickTarget.Get())
            Send<PointerClickHandler>(_clickTarget.Get(), [&](auto& h) { h.OnPointerClick(data); });
        // Comes after the sends, since it clears the targets they use.
        EndPress(e.touch);
        break;
    }
    case PointerAction::Cancel: {
        if (_pressed) {
            const PointerEventData data = _data;
            Send<PointerCancelHandler>(_data.pressObject.Get(), [&](auto& h) { h.OnPointerCancel(data); });
        }
        // Nothing is under a pointer whose gesture the system took away.
        EndPress(true);
        break;
    }
    }
}

void PointerInput::EndPress(bool leaveHover) {
    _pressed = false;
    _data.dragging = false;
    _data.pressObject = ObjectRef();
    _clickTarget = ObjectRef();
    _dragTarget = ObjectRef();
    if (leaveHover) { // a lifted finger is over nothing
        _data.currentObject = ObjectRef();
        UpdateHover(nullptr);
    }
}

} // namespace eng
