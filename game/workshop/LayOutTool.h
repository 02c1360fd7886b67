// By-hand tools for building a grid of objects in a scene: place the children in rows and
// columns and number their labels, rename them, wrap each in a parent of its own, scale them.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <string_view>

namespace game {

class LayOutTool final : public eng::Behaviour {
public:
    /// Two whole numbers: x columns and y rows.
    struct Int2 {
        std::int32_t x = 0;
        std::int32_t y = 0;
        void Fields(eng::FieldVisitor& v) {
            eng::Field(v, "x", x);
            eng::Field(v, "y", y);
        }
    };

    Int2 v2{5, 5};               ///< columns and rows
    eng::Vec2 space{1.0f, 1.0f}; ///< column and row spacing

    /// Places child k at (space.x × column, 0, −space.y × row), row by row, while grid cells and
    /// children last; a 3D label on the child or below it shows k.
    void Applay();
    /// Names child k (0-based) "n_<k + 1>".
    void SetName(std::string_view n);
    /// Wraps each child in a new child of this object with the same name, resets both, lays out.
    void SetParetn();
    /// Gives each child's first child the local scale (s, s, s).
    void SetScale(float s);

    void Fields(eng::FieldVisitor& v) override;
};

} // namespace game
