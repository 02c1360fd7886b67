// Scale runs: gives the designer's lawn another size, the whole field with it. The tuft grid
// takes the new area, and what the designer laid out around the 10 × 20 field follows its edges
// by the same rules: the surface, its edging and the border under it; the turn markers across
// both ends, as wide as the field's lanes need; the end markers past the last lane, near both
// ends. The mower then mows the whole lawn before the field resets, as on the default lawn.
#pragma once

#include "engine/math/Math.h"

namespace eng {
class Scene;
}

namespace game {

/// Fits the loaded scene's lawn to `area` (x by z). Call before the first frame, while the
/// field has not built its grid yet. Throws std::invalid_argument for a size that is not
/// positive or a scene without the lawn's parts.
void FitLawn(eng::Scene& scene, eng::Vec2 area);

} // namespace game
