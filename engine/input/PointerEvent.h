// What the platform hands to the pointer pipeline (mouse, touch or a scripted gesture), and what
// the pipeline hands to behaviours.
#pragma once

#include "engine/core/Refs.h"
#include "engine/math/Math.h"

namespace eng {

/// `Cancel` ends a press without a release: the window lost focus, or the system took the touch.
enum class PointerAction { Down, Move, Up, Cancel };

/// A raw pointer event in screen pixels, x to the right and y up from the bottom-left corner.
struct PointerEvent {
    PointerAction action = PointerAction::Move;
    Vec2 position{0.0f};
    bool touch = false; ///< a finger: lifting it leaves whatever it was over
};

/// What a handler receives: where the pointer is, what it is over, and what it pressed.
struct PointerEventData {
    Vec2 position{0.0f};      ///< screen pixels now
    Vec2 pressPosition{0.0f}; ///< screen pixels at the press
    ObjectRef currentObject;  ///< the object hit under the pointer now (may be empty)
    Vec3 worldPosition{0.0f}; ///< the world point hit under the pointer now
    ObjectRef pressObject;    ///< the object that received the press
    bool dragging = false;
};

} // namespace eng
