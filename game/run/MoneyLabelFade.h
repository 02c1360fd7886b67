// Fades a floating money label out as it rises towards the top of the screen, where the money
// counter stands: full colour below `fadeStart`, gone at `fadeEnd` (both shares of the screen's
// height from the bottom, as the main camera projects the label's object).
#pragma once

#include "engine/core/Behaviour.h"

#include <vector>

namespace game {

class MoneyLabelFade final : public eng::Behaviour {
public:
    float fadeStart = 0.72f; ///< screen height (share from the bottom) where the fading begins
    float fadeEnd = 0.82f;   ///< screen height where the label is gone

    void Fields(eng::FieldVisitor& v) override;

    /// The label's opacity at the screen height `share` (0 bottom, 1 top of the screen).
    float OpacityAt(float share) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::vector<float> _alphas; ///< the labels' own opacities, kept when first seen
};

} // namespace game
