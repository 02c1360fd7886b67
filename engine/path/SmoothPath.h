// A smooth path as a scene component: waypoints in the path object's own frame, a spline
// through them, and distances measured along it. Whoever edits `waypoints` calls
// `InvalidateDistances` afterwards.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/path/Spline.h"

#include <vector>

namespace eng {

/// One waypoint as the designer writes it: a position in the path's frame and a roll in degrees.
struct PathWaypoint {
    Vec3 position{0.0f};
    float roll = 0.0f;
    void Fields(FieldVisitor& v) {
        Field(v, "position", position);
        Field(v, "roll", roll);
    }
};

class SmoothPath : public Behaviour {
public:
    /// The waypoints; edit them freely, then call `InvalidateDistances`.
    std::vector<PathWaypoint> waypoints;

    void Fields(FieldVisitor& v) override { Field(v, "waypoints", waypoints); }

    /// Drops the cached distances (and shape) so the next query sees the edited waypoints.
    void InvalidateDistances();
    /// Total length, in world units of the path's frame.
    float PathLength() const;
    /// The point at distance `d` along the path, in world space.
    Vec3 WorldPositionAtDistance(float d) const;
    /// The direction of travel at distance `d`, in world space (normalised).
    Vec3 WorldTangentAtDistance(float d) const;
    /// The orientation at distance `d`: facing along the path, rolled by the waypoints' roll.
    Quat WorldRotationAtDistance(float d) const;

    const Spline& spline() const;

private:
    mutable Spline _spline;
    mutable bool _synced = false;
};

} // namespace eng
