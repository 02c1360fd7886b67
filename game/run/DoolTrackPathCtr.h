// The lane path: one smooth path over the grass field that runs up and down parallel lanes with a
// turn-around between them, the way a mower covers a lawn. It is laid once, when its object starts.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "engine/math/Math.h"
#include "engine/path/SmoothPath.h"
#include "game/run/GrassManager.h"

#include <vector>

namespace game {

class DoolTrackPathCtr final : public eng::Behaviour {
public:
    eng::Ref<eng::SmoothPath> path;      ///< the path whose waypoints are written
    eng::Ref<GrassManager> grassManager; ///< the field whose size sets the lanes
    float weaponWidth = 2.0f;            ///< distance between neighbouring lane centres
    std::vector<eng::Vec3> points;       ///< the waypoints of the last build
    /// The turn-around: offsets from a lane's end, inserted between two lanes.
    std::vector<eng::Vec3> addPoints_Forward = std::vector<eng::Vec3>(5, eng::Vec3(0.0f));

    void Fields(eng::FieldVisitor& v) override;

    /// Builds the lane points and replaces the path's waypoints. Throws std::invalid_argument
    /// naming `path` or `grassManager` when one is missing, `weaponWidth` when the lane count
    /// cannot be represented.
    void Refresh();
    /// The same as `Refresh`.
    void Refresh0() { Refresh(); }
    /// The same as `Refresh`.
    void Refresh2() { Refresh(); }

protected:
    void Start() override { Refresh(); }

private:
    friend struct DoolTrackPathCtrTestAccess;
    void Clear();
};

} // namespace game
