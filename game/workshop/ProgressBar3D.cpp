/*
 * Turns a fraction into a number of lit elements and switches each scene object on or off to
 * match. A new fraction is stored, limited, counted and applied in one pass. Rebuilding the
 * element list does not redraw by itself.
 */
#include "game/workshop/ProgressBar3D.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace game {

void ProgressBar3D::RefreshBarByFloat(float v) {
    floatValue = v;
    RefreshActive();
}

int ProgressBar3D::LitCount(float value, int n) {
    if (n <= 0 || value <= 0.0f) return 0;
    if (value >= 1.0f) return n;
    const int k = static_cast<int>(std::floor(value * static_cast<float>(n)));
    // With 5 elements, 0.05 gives floor 0 and is raised to 1, while 0.99 gives 4. The lower limit
    // is applied last, so a bar of one element lights it for any positive value.
    return std::max(1, std::min(k, n - 1));
}

void ProgressBar3D::RefreshActive() {
    // NaN counts as empty, like a negative value.
    floatValue = floatValue > 0.0f ? std::min(floatValue, 1.0f) : 0.0f;
    const int n = static_cast<int>(barGos.size());
    const int k = LitCount(floatValue, n);
    for (int i = 0; i < n; ++i) {
        eng::Object* go = barGos[static_cast<std::size_t>(i)].Get();
        // With nothing lit k is 0, so the single-element mode looks for -1 and matches none.
        if (go) go->SetActive(activeOne ? i == k - 1 : i < k);
    }
}

void ProgressBar3D::Bind() {
    barGos.clear();
    for (eng::Transform* c : transform().children())
        barGos.emplace_back(&c->object());
}

void ProgressBar3D::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "activeOne", activeOne);
    eng::Field(v, "floatValue", floatValue);
    eng::Field(v, "barGos", barGos);
}

} // namespace game
