#include "engine/ui/Button.h"

namespace eng {

bool Button::Click() {
    // An inactive button cannot be pressed: a hidden buy button must not buy.
    if (!_interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

void Button::Fields(FieldVisitor& v) {
    Field(v, "interactable", _interactable);
    Field(v, "normalColor", normalColor);
    Field(v, "disabledColor", disabledColor);
    Field(v, "disabledLook", disabledLook);
}

} // namespace eng
