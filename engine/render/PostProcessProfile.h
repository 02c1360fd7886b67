// Post-processing profiles: the screen effects applied after the scene is drawn. A profile holds
// each effect optionally; today that is a vignette (darkened screen edges).
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

#include <optional>

namespace eng {

/// Darkens the screen towards its edges.
struct Vignette {
    bool enabled = true;
    float intensity = 0.0f;              ///< 0 (none) to 1 (strongest); the renderer clamps
    float smoothness = 0.2f;             ///< width of the fall-off, 0..1
    Color color{0.0f, 0.0f, 0.0f, 1.0f}; ///< the colour the edges fade to
    Vec2 center{0.5f, 0.5f};             ///< in screen fractions

    void Fields(FieldVisitor& v);
};

class PostProcessProfile final : public Asset {
public:
    static constexpr const char* kKind = "profiles";

    /// The vignette, or nullptr when the profile has none.
    Vignette* vignette() { return _vignette ? &*_vignette : nullptr; }
    const Vignette* vignette() const { return _vignette ? &*_vignette : nullptr; }
    /// Points `out` at the vignette and answers true, or answers false (and sets nullptr).
    bool TryGetVignette(Vignette*& out) {
        out = vignette();
        return out != nullptr;
    }
    /// Adds a vignette (or returns the one there is).
    Vignette& AddVignette() {
        if (!_vignette) _vignette.emplace();
        return *_vignette;
    }
    void RemoveVignette() { _vignette.reset(); }

private:
    std::optional<Vignette> _vignette;
};

} // namespace eng
