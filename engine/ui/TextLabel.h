// Interface text: a label drawn on the screen overlay.
#pragma once

#include "engine/ui/TextLabelBase.h"

namespace eng {

/// A text label of the interface overlay, placed by its object's transform in overlay space.
class TextLabel final : public TextLabelBase {};

} // namespace eng
