// Taps on the play area: each one pulls the game manager's tap bonus a fixed share of the way
// towards its maximum; the game manager lets it decay again over time. A ripple shows where the
// finger touched.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "engine/input/PointerHandlers.h"

namespace game {

class ClickSpeedScale final : public eng::Behaviour, public eng::PointerClickHandler {
public:
    /// Seconds a tap's ripple takes to spread and go.
    static constexpr float kRippleSeconds = 0.4f;

    /// Designer: the ripple (hidden at rest), a flat disc facing the camera; empty for none.
    eng::ObjectRef ripple;

    /// Raises `clickSpeed` of the game manager and shows the ripple at the tapped point.
    void OnPointerClick(const eng::PointerEventData& e) override;
    void Fields(eng::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    void ShowRipple(const eng::Vec3& at);
};

} // namespace game
