// Small interfaces that behaviours implement to receive pointer events. A press, drag or click
// goes to the first object from the hit object upwards that has a behaviour handling it; enter
// and exit go to each object the pointer enters or leaves.
#pragma once

#include "engine/input/PointerEvent.h"

namespace eng {

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    /// Delivered to the object that received the press, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    /// Each pointer move after the pointer has moved past the drag threshold.
    virtual void OnDrag(const PointerEventData& e) = 0;
};

class PointerCancelHandler {
public:
    virtual ~PointerCancelHandler() = default;
    /// Delivered to the object that received the press when the gesture ends without a release
    /// (the window lost focus, the system took the touch).
    virtual void OnPointerCancel(const PointerEventData& e) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    /// A press and a release on the same object, without a drag in between.
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};

} // namespace eng
