// A bar made of scene objects: it shows a fraction by activating the first elements (or only the
// element at the fill position).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"

#include <vector>

namespace game {

class ProgressBar3D final : public eng::Behaviour {
public:
    bool activeOne = false;             ///< light only the element at the fill position
    float floatValue = 0.3f;            ///< the fraction shown, 0 to 1
    std::vector<eng::ObjectRef> barGos; ///< the bar's elements in order

    /// The fraction shown.
    float hP() const { return floatValue; }

    /// Sets the fraction (kept within 0 to 1) and redraws.
    void RefreshBarByFloat(float v);
    /// Rebuilds `barGos` from the object's direct children, in child order.
    void Bind();
    /// The number of lit elements for `value` among `n`: none at 0, all at 1, otherwise
    /// floor(value × n) but at least one and never all.
    static int LitCount(float value, int n);

    void Fields(eng::FieldVisitor& v) override;

private:
    void RefreshActive();
};

} // namespace game
