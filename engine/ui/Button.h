// Interface buttons: click listeners and an interactable flag. A click reaches the listeners
// only while the button is interactable and its object active; the renderer shows the disabled
// look from the colours here.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/input/PointerHandlers.h"

namespace eng {

class Button final : public Behaviour, public PointerClickHandler {
public:
    /// A pointer click on the button's object (or a child without a click handler of its own).
    void OnPointerClick(const PointerEventData&) override { Click(); }

    /// Raised by a click that the button accepts. Listeners are the subscribers' own (not
    /// designer fields): copies of a button start without listeners.
    Event<> onClick;

    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Whether the renderer tints a non-interactable button with `disabledColor`.
    bool disabledLook = true;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    /// A click (from pointer input or a script): invokes the listeners when the button is
    /// interactable and active and enabled; returns whether it did.
    bool Click();

    /// The tint the renderer draws the button with.
    Color CurrentColor() const { return _interactable || !disabledLook ? normalColor : disabledColor; }

    void Fields(FieldVisitor& v) override;

private:
    bool _interactable = true;
};

} // namespace eng
