// A smooth path through an ordered list of waypoints, evaluated by distance along it.
// Path components and carts build on it; this class knows only points in the path's own
// frame, so it has no scene types and is shared by every path-following feature.
#pragma once

#include "engine/math/Math.h"

#include <cstddef>
#include <vector>

namespace eng {

/// One waypoint: a position in the path's own frame and a roll about the path in degrees.
struct Waypoint {
    Vec3 position{0.0f};
    float roll = 0.0f;

    bool operator==(const Waypoint&) const = default;
};

/// Position, unit tangent and roll at one distance along a path.
struct SplineSample {
    Vec3 position{0.0f};
    Vec3 tangent{0.0f, 0.0f, 1.0f};
    float roll = 0.0f;
};

/// A centripetal Catmull-Rom path through its waypoints: it passes through every waypoint, is
/// continuous in position and direction, and does not loop or cusp between close waypoints.
/// At the two ends the curve has no bend (a "natural" end), so a path of two waypoints is the
/// straight segment between them. Repeated waypoints (the same position twice in a row) add no
/// length and do not disturb the curve; a roll change there happens at that point.
///
/// Evaluation is by distance from the first waypoint, clamped to [0, Length()]; a NaN distance
/// counts as 0. A path of no waypoints has length 0 at (0, 0, 0); of one waypoint (or only
/// repeats of one position), length 0 at that position. Where the path has no direction the
/// tangent is +z.
///
/// Distances come from an arc-length table that is built on first use from a snapshot of the
/// waypoints. SetWaypoints drops it; after editing waypoints through the mutable Waypoints()
/// the owner calls InvalidateDistances(). Until then the path keeps evaluating the shape it had
/// when the table was built (whole and consistent, never a mix of old and new waypoints).
/// Building the table throws std::invalid_argument naming `waypoints` if a position or roll is
/// not finite.
class Spline {
public:
    Spline() = default;
    /// A path through `waypoints`; see SetWaypoints.
    explicit Spline(std::vector<Waypoint> waypoints);

    /// The waypoints, in path order.
    const std::vector<Waypoint>& Waypoints() const { return _waypoints; }
    /// Editable waypoints; call InvalidateDistances() after editing them.
    std::vector<Waypoint>& Waypoints() { return _waypoints; }
    /// Replaces the waypoints and drops the distance table; throws std::invalid_argument naming
    /// `waypoints` if a position or roll is not finite (the path is then left unchanged).
    void SetWaypoints(std::vector<Waypoint> waypoints);
    /// Drops the distance table, so the next query measures the current waypoints.
    void InvalidateDistances();

    /// Total length along the path.
    float Length() const;
    /// Point at distance `d` along the path.
    Vec3 PositionAtDistance(float d) const;
    /// Unit direction of travel at distance `d`.
    Vec3 TangentAtDistance(float d) const;
    /// Roll in degrees at distance `d`, interpolated linearly by distance between waypoints.
    float RollAtDistance(float d) const;
    /// Position, tangent and roll at distance `d` with one table lookup.
    SplineSample SampleAtDistance(float d) const;
    /// Distance along the path at which it passes waypoint `index`; throws std::out_of_range
    /// naming `index`.
    float DistanceAtWaypoint(std::size_t index) const;

private:
    // A cubic Hermite piece between two distinct waypoints, over the parameter [0, 1].
    struct Segment {
        glm::dvec3 p0, p1, m0, m1;
        float roll0 = 0.0f, roll1 = 0.0f;
        double startDistance = 0.0;
        double length = 0.0;
    };
    // The arc-length table: entry i lies at `distance[i]` along the path, at parameter
    // `param[i]` of segment `segment[i]`. The last entry is the path's end.
    struct Table {
        std::vector<Segment> segments;
        std::vector<double> distance;
        std::vector<double> param;
        std::vector<std::size_t> segment;
        std::vector<double> waypointDistance;
        glm::dvec3 soloPosition{0.0};
        float soloRoll = 0.0f;
        double length = 0.0;
    };
    struct Location {
        const Segment* segment = nullptr;
        double t = 0.0;
    };

    const Table& GetTable() const;
    void Build() const;
    Location Locate(const Table& table, double d) const;

    std::vector<Waypoint> _waypoints;
    mutable Table _table;
    mutable bool _tableValid = false;
};

} // namespace eng
