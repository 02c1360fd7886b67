// The level label that part models may carry on themselves or a child: a 3D text showing the
// part's level. Written on the template before copies are made, so every copy shows the level.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "engine/ui/TextLabel3D.h"

#include <cstdint>

namespace game {

class PartLvInfo : public eng::Behaviour {
public:
    eng::Ref<eng::TextLabel3D> text; ///< the label showing the level number (set by the designer)
    eng::ObjectRef offset;           ///< the label's anchor (set by the designer)

    /// Shows level `i` in decimal digits ("3" for 3); nothing without a label.
    void ApplayLv(std::int32_t i);

    void Fields(eng::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    eng::Ref<eng::Camera> _camera; ///< the main camera when the label started
};

} // namespace game
