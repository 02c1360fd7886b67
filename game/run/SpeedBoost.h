// The temporary speed boost after a drive upgrade (tyre, thruster or engine): for a configured
// time the mower runs faster, the screen's edges darken, the boost view shows and the workshop
// hides; the workshop comes back a second after the boost ends.
#pragma once

#include "engine/core/Refs.h"
#include "engine/render/PostProcessProfile.h"

namespace eng {
class Behaviour;
} // namespace eng

namespace game {

class SpeedBoost {
public:
    /// What a boost shows, hides and sets: the owner's designer fields and its speed factor.
    struct Parts {
        const eng::ObjectRef& cmTempSpeed;                           ///< shown only while a boost lasts
        const eng::ObjectRef& inputPanel;                            ///< the workshop, hidden meanwhile
        const eng::ObjectRef& buyBtn;                                ///< the buy button, hidden with it
        const eng::AssetRef<eng::PostProcessProfile>& volumeProfile; ///< its vignette darkens
        float& tempSpeedScale;                                       ///< 1, or the boost factor
    };

    /// A boost of `owner`'s; its scheduled steps are dropped once `owner` is gone.
    SpeedBoost(eng::Behaviour& owner, Parts parts);

    /// Subscribes the boost to the tyre, thruster and engine levels and shows no boost.
    void Init();
    /// Starts a boost of `speedScaleDur` seconds of real time.
    void Start();
    /// Leaves the level properties, which outlive the scene.
    void Leave();

private:
    void End();

    eng::Behaviour& _owner;
    Parts _parts;
};

} // namespace game
