/*
 * Answers distance queries on a waypoint path in world space. The first query after
 * InvalidateDistances copies the waypoints into the spline; results are found in the path's own
 * frame and then taken through its transform, so distances ignore the object's scale.
 */
#include "engine/path/SmoothPath.h"

#include "engine/core/Object.h"

namespace eng {

const Spline& SmoothPath::spline() const {
    if (!_synced) {
        std::vector<Waypoint> points;
        points.reserve(waypoints.size());
        for (const auto& w : waypoints)
            points.push_back(Waypoint{w.position, w.roll});
        _spline.SetWaypoints(std::move(points));
        // Set last: SetWaypoints throws on a non-finite waypoint, and the next query then tries
        // again.
        _synced = true;
    }
    return _spline;
}

void SmoothPath::InvalidateDistances() {
    _synced = false;
}

float SmoothPath::PathLength() const {
    return spline().Length();
}

Vec3 SmoothPath::WorldPositionAtDistance(float d) const {
    return transform().TransformPoint(spline().PositionAtDistance(d));
}

Vec3 SmoothPath::WorldTangentAtDistance(float d) const {
    const Vec3 t = TransformVector(transform().localToWorldMatrix(), spline().TangentAtDistance(d));
    const float len = glm::length(t);
    return len > 1e-9f ? t / len : Vec3(0, 0, 1);
}

Quat SmoothPath::WorldRotationAtDistance(float d) const {
    const SplineSample s = spline().SampleAtDistance(d);
    const Vec3 forward = TransformVector(transform().localToWorldMatrix(), s.tangent);
    const Quat facing = QuatLookRotation(forward, transform().up());
    // Multiplying on the right rolls about the path's direction, not world z.
    return facing * QuatAngleAxis(s.roll, Vec3(0, 0, 1));
}

} // namespace eng
