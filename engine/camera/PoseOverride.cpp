/*
 * Saves a transform's world pose before replacing it and writes it back on destruction, so the
 * transform must outlive the override and nested overrides must end in reverse order.
 */
#include "engine/camera/PoseOverride.h"

namespace eng {

PoseOverride::PoseOverride(Transform* transform, const std::optional<CameraPose>& pose) {
    if (!transform || !pose) return;
    _transform = transform;
    _saved = CameraPose{transform->position(), transform->rotation()};
    transform->SetPosition(pose->position);
    transform->SetRotation(pose->rotation);
}

PoseOverride::~PoseOverride() {
    if (!_transform) return;
    _transform->SetPosition(_saved.position);
    _transform->SetRotation(_saved.rotation);
}

} // namespace eng
