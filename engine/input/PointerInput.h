// The pointer pipeline: screen-space events from the platform become press, drag, release,
// click, enter and exit on scene objects, picked by rays from every camera that takes pointer
// input (the top-most camera first, so an interface camera drawn over the main one is tried
// before it).
#pragma once

#include "engine/input/PointerEvent.h"

#include <optional>
#include <vector>

namespace eng {

class Runtime;
class Scene;
class Object;

struct PointerHit {
    ObjectRef object;
    Vec3 worldPosition{0.0f};
};

class PointerInput {
public:
    /// Registers the pipeline as a service and installs it in the platform-input stage (the
    /// hand-over) and the pointer-event stage (the delivery).
    static void Install(Runtime& runtime, PointerInput& input);

    /// Queues an event; the next platform-input stage hands it over to its frame.
    void Queue(const PointerEvent& e) { _queue.push_back(e); }
    /// Takes the queued events for this frame; what is queued later waits for the next frame.
    void TakeQueued();
    /// Handles the events handed over to this frame, in order.
    void Process(Scene& scene);
    /// What a ray from `screen` hits: the first pickable volume seen by the top-most camera.
    std::optional<PointerHit> Pick(Scene& scene, Vec2 screen) const;

    /// Pixels the pointer must move from the press before drags begin.
    float dragThreshold = 10.0f;
    bool pressed() const { return _pressed; }
    bool dragging() const { return _data.dragging; }

private:
    void Handle(Scene& scene, const PointerEvent& e);
    void UpdateHover(Object* over);
    /// Forgets the press; `leaveHover` also leaves whatever the pointer was over.
    void EndPress(bool leaveHover);

    std::vector<PointerEvent> _queue;
    std::vector<PointerEvent> _frameEvents; ///< handed over at this frame's platform-input stage
    PointerEventData _data;
    bool _pressed = false;
    ObjectRef _dragTarget;
    ObjectRef _clickTarget;
    std::vector<ObjectRef> _hovered; ///< the hovered object and its ancestors
};

} // namespace eng
