/*
 * Turns the field's size and the lane spacing into one back-and-forth list of points, then copies
 * that list into the smooth path. `Refresh` starts from an empty list each time, so the result
 * depends only on the current fields, and `Clear` empties both the list and the path. Each lane
 * after the first continues from the last point laid, so lanes must be built in order.
 */
#include "game/run/DoolTrackPathCtr.h"

#include "game/run/GrassManager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace game {

void DoolTrackPathCtr::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "path", path);
    eng::Field(v, "grassManager", grassManager);
    eng::Field(v, "weaponWidth", weaponWidth);
    eng::Field(v, "points", points);
    eng::Field(v, "addPoints_Forward", addPoints_Forward);
}

void DoolTrackPathCtr::Refresh() {
    if (!path) throw std::invalid_argument("path: the lane path is missing");
    if (!grassManager) throw std::invalid_argument("grassManager: the grass field is missing");
    const float w = weaponWidth;
    const float X = grassManager->areaX();
    const float Z = grassManager->areaZ();
    points.clear();

    // A zero width gives infinity or NaN and a negative one a negative quotient; both skip the
    // lanes and leave an empty path. Otherwise the count rounds up: X = 5 and w = 2 give 3 lanes,
    // centred at x = 1, 3 and 5.
    const float quotient = X / w;
    if (std::isfinite(quotient) && quotient > 0.0f) {
        // A float past the 32-bit range has no lane count; converting it would be undefined.
        if (std::ceil(quotient) > static_cast<float>(std::numeric_limits<std::int32_t>::max()))
            throw std::invalid_argument("weaponWidth: too many lanes for the field's width");
        const auto n = static_cast<std::int32_t>(std::ceil(quotient));
        const eng::Vec3 p0(w / 2.0f, 0.0f, -1.0f);
        const eng::Vec3 p1 = p0 + eng::Vec3(0.0f, 0.0f, 2.0f);
        const eng::Vec3 p2(p0.x, 0.0f, Z / 2.0f);
        const eng::Vec3 p3(p0.x, 0.0f, Z);
        for (std::int32_t i = 0; i < n; ++i) {
            const eng::Vec3 s(static_cast<float>(i) * w, 0.0f, 0.0f);
            if (i % 2 == 1) {
                // Backwards lane: the turn-around leaves from the far end of the previous lane.
                const eng::Vec3 last = points.back();
                // `last` is a copy because `points` may reallocate while it grows. Each offset
                // counts from the lane's end, not from the offset before it.
                for (const eng::Vec3& o : addPoints_Forward)
                    points.push_back(last + o);
                for (const eng::Vec3& p : {p3, p2, p1, p0})
                    points.push_back(p + s);
            } else if (i != 0) {
                // Forwards lane: the same turn-around, mirrored along z at the near end.
                const eng::Vec3 last = points.back();
                for (const eng::Vec3& o : addPoints_Forward)
                    points.emplace_back(last.x + o.x, last.y + o.y, last.z - o.z);
                for (const eng::Vec3& p : {p0, p1, p2, p3})
                    points.push_back(p + s);
            } else {
                for (const eng::Vec3& p : {p0, p1, p2, p3})
                    points.push_back(p);
            }
            // Stretches the run-in of the first lane from z = -1 to z = -4; later passes write the
            // same value again.
            points.front() = p0 - eng::Vec3(0.0f, 0.0f, 3.0f);
        }
    }

    std::vector<eng::PathWaypoint> waypoints;
    waypoints.reserve(points.size());
    for (const eng::Vec3& p : points)
        waypoints.push_back(eng::PathWaypoint{p, 0.0f});
    path->waypoints = std::move(waypoints);
    // Distances worked out for the previous waypoints no longer fit the new ones.
    path->InvalidateDistances();
}

void DoolTrackPathCtr::Clear() {
    points.clear();
    if (path) {
        path->waypoints.clear();
        path->InvalidateDistances();
    }
}

} // namespace game
