/*
 * Enters the button and both label classes in the caller's registry, each under its own class
 * name.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLabel3D.h"

namespace eng {

void RegisterUiTypes(TypeRegistry& types) {
    types.Register<Button>("Button");
    types.Register<TextLabel>("TextLabel");
    types.Register<TextLabel3D>("TextLabel3D");
}

} // namespace eng
