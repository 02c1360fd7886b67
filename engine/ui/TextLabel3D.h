// World-space text: a label drawn in the 3D scene (level numbers on parts, money popping up).
#pragma once

#include "engine/ui/TextLabelBase.h"

namespace eng {

/// A text label drawn in the scene at its object's world pose; a different type from the
/// interface TextLabel, so lookups for one never find the other.
class TextLabel3D final : public TextLabelBase {};

} // namespace eng
