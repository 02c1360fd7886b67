// The movable item holder of a workshop slot: it carries the part's flat art (under `model`) and,
// while the part is dragged over the lawn, its 3D model (under `model3D`).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"

namespace eng {
class Transform;
}

namespace game {

class ItemCtr final : public eng::Behaviour {
public:
    /// Holder of the flat art; its only child is the art copy of the slot's part, or nothing.
    eng::ObjectRef model;
    /// Holder of the 3D model; its only child is the 3D copy of the slot's part, or nothing.
    eng::ObjectRef model3D;
    /// A soft shadow under the part, shown while the part is carried; may be empty.
    eng::ObjectRef shadow;

    /// Destroys every child of `model` at the end of the frame.
    void ClearModel();

    /// `model`'s transform; throws std::runtime_error naming `model` when it is empty.
    eng::Transform& modelTransform() const;
    /// `model3D`'s transform; throws std::runtime_error naming `model3D` when it is empty.
    eng::Transform& model3DTransform() const;

    void Fields(eng::FieldVisitor& v) override;
};

} // namespace game
