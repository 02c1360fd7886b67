/*
 * Turns the object's projected screen height into one opacity factor per frame and multiplies it
 * into the alphas recorded for the labels below the object. Enabling runs the same pass at once
 * rather than waiting for the next frame's update.
 */
#include "game/run/MoneyLabelFade.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/TextLabelBase.h"

#include <algorithm>
#include <cmath>

namespace game {

void MoneyLabelFade::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "fadeStart", fadeStart);
    eng::Field(v, "fadeEnd", fadeEnd);
}

float MoneyLabelFade::OpacityAt(float share) const {
    if (!std::isfinite(share)) return 1.0f;
    if (!(fadeEnd > fadeStart)) return share >= fadeStart ? 0.0f : 1.0f;
    // With the default bounds 0.72 and 0.82, a share of 0.77 gives 0.05 / 0.10 = 0.5.
    return std::clamp((fadeEnd - share) / (fadeEnd - fadeStart), 0.0f, 1.0f);
}

void MoneyLabelFade::OnEnable() {
    Update();
}

void MoneyLabelFade::Update() {
    const std::vector<eng::TextLabelBase*> labels =
        object().GetComponentsInChildren<eng::TextLabelBase>(true);
    // The factor is applied to these recorded alphas, not to the current ones, so it does not
    // compound from frame to frame.
    if (_alphas.size() != labels.size()) {
        _alphas.clear();
        for (const eng::TextLabelBase* l : labels)
            _alphas.push_back(l->color.a);
    }
    const eng::Camera* camera = eng::CameraRegistry::Main(scene());
    float opacity = 1.0f;
    if (camera) {
        const eng::Vec3 at = camera->WorldToScreenPoint(transform().position());
        const eng::Vec4 rect = camera->pixelRect();
        // An empty viewport or a point behind the camera has no usable height, so the opacity
        // stays 1.
        if (rect.w > 0.0f && at.z > 0.0f) opacity = OpacityAt((at.y - rect.y) / rect.w);
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        const float a = _alphas[i] * opacity;
        if (labels[i]->color.a != a) labels[i]->color.a = a;
    }
}

} // namespace game
