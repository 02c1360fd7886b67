/*
 * Passes the vignette's five settings, each under its own name, to whatever visitor is given.
 */
#include "engine/render/PostProcessProfile.h"

namespace eng {

void Vignette::Fields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "intensity", intensity);
    Field(v, "smoothness", smoothness);
    Field(v, "color", color);
    Field(v, "center", center);
}

} // namespace eng
