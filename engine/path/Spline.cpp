/*
 * Turns waypoints into cubic Hermite pieces joined end to end, measures them, and answers
 * position, tangent and roll by distance along the curve. Queries go through GetTable, which calls
 * Build when no valid table is cached. SampleAtDistance then clamps the distance, has Locate turn
 * it into a segment and parameter, and evaluates the cubic there. The cache is mutable, so even a
 * const query can write it. The maths runs in double and narrows to float in the results.
 */
#include "engine/path/Spline.h"

#include "engine/math/PortableMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

using DVec3 = glm::dvec3;

// Waypoints closer than this are one point: centripetal knots of a zero gap divide by zero.
constexpr double kSamePoint = 1e-6;
// Table resolution per segment: one entry per this much length or turning, within bounds.
// The entries only bracket the answer (a Newton step refines it), so they can be coarse.
constexpr double kStepLength = 0.5;
constexpr double kStepAngle = 0.05;
constexpr int kMinSteps = 4;
constexpr int kMaxSteps = 512;

// Five-point Gauss-Legendre on [-1, 1]: exact for polynomials up to degree 9, so the length of
// a table step is far more accurate than its chord.
constexpr std::array<double, 5> kGaussX{0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                        0.9061798459386640};
constexpr std::array<double, 5> kGaussW{0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                        0.2369268850561891, 0.2369268850561891};

DVec3 HermitePosition(const DVec3& p0, const DVec3& p1, const DVec3& m0, const DVec3& m1, double t) {
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 + (t3 - t2) * m1;
}

DVec3 HermiteDerivative(const DVec3& p0, const DVec3& p1, const DVec3& m0, const DVec3& m1, double t) {
    const double t2 = t * t;
    return (6 * t2 - 6 * t) * p0 + (3 * t2 - 4 * t + 1) * m0 + (-6 * t2 + 6 * t) * p1 + (3 * t2 - 2 * t) * m1;
}

// A template because Spline::Segment is private: these free functions cannot name the type but can
// deduce it.
template <typename S> double Speed(const S& s, double t) {
    return glm::length(HermiteDerivative(s.p0, s.p1, s.m0, s.m1, t));
}

// Integrates the speed from a to b. The speed is the square root of a polynomial, so the result is
// close rather than exact and relies on short steps.
template <typename S> double ArcLength(const S& s, double a, double b) {
    const double half = 0.5 * (b - a);
    const double mid = 0.5 * (a + b);
    double sum = 0.0;
    for (std::size_t i = 0; i < kGaussX.size(); ++i)
        sum += kGaussW[i] * Speed(s, mid + half * kGaussX[i]);
    return sum * half;
}

// A leg of no length counts as no turn. The clamp keeps a cosine rounded to just above 1 from
// making Acos answer NaN.
double AngleBetween(const DVec3& a, const DVec3& b) {
    const double la = glm::length(a);
    const double lb = glm::length(b);
    if (la <= 0.0 || lb <= 0.0) return 0.0;
    return Acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0, 1.0));
}

void RequireFinite(const std::vector<Waypoint>& waypoints) {
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        const Waypoint& w = waypoints[i];
        if (!std::isfinite(w.position.x) || !std::isfinite(w.position.y) || !std::isfinite(w.position.z) ||
            !std::isfinite(w.roll))
            throw std::invalid_argument("waypoints: waypoint " + std::to_string(i) +
                                        " has a position or roll that is not finite");
    }
}

// std::clamp would hand a NaN straight back, so it is caught first; infinities land on the ends.
double ClampDistance(float d, double length) {
    if (std::isnan(d)) return 0.0;
    return std::clamp(static_cast<double>(d), 0.0, length);
}

} // namespace

Spline::Spline(std::vector<Waypoint> waypoints) {
    SetWaypoints(std::move(waypoints));
}

void Spline::SetWaypoints(std::vector<Waypoint> waypoints) {
    RequireFinite(waypoints);
    _waypoints = std::move(waypoints);
    InvalidateDistances();
}

void Spline::InvalidateDistances() {
    _tableValid = false;
    _table = Table{};
}

const Spline::Table& Spline::GetTable() const {
    if (!_tableValid) Build();
    return _table;
}

// Fills a local table and moves it into the cache at the end, so a throw on the way leaves
// _tableValid false and the next query builds again.
void Spline::Build() const {
    // Edits through the mutable Waypoints() skip the check in SetWaypoints, so it is repeated
    // here.
    RequireFinite(_waypoints);
    Table table;
    table.waypointDistance.assign(_waypoints.size(), 0.0);
    if (_waypoints.empty()) {
        _table = std::move(table);
        _tableValid = true;
        return;
    }

    // Runs of repeated positions collapse to one point; a point keeps the roll of the first
    // waypoint of its run for arriving and of the last for leaving.
    struct Point {
        DVec3 position;
        float rollIn, rollOut;
        std::size_t first, last;
    };
    std::vector<Point> points;
    for (std::size_t i = 0; i < _waypoints.size(); ++i) {
        const DVec3 p(_waypoints[i].position);
        // Measured from the first waypoint of the run, not the previous one: at x = 0, 0.8e-6 and
        // 1.6e-6 the second joins the first and the third starts a new point. Neighbouring points
        // thus stay more than kSamePoint apart, which keeps the knot gaps above zero.
        if (!points.empty() && glm::length(p - points.back().position) <= kSamePoint) {
            points.back().rollOut = _waypoints[i].roll;
            points.back().last = i;
        } else {
            points.push_back({p, _waypoints[i].roll, _waypoints[i].roll, i, i});
        }
    }
    table.soloPosition = points.front().position;
    table.soloRoll = points.front().rollIn;

    const std::size_t n = points.size();
    if (n >= 2) {
        // Centripetal knot gaps, and the curve's derivative by knot parameter at inner points.
        std::vector<double> gap(n - 1);
        for (std::size_t k = 0; k + 1 < n; ++k)
            gap[k] = std::sqrt(glm::length(points[k + 1].position - points[k].position));
        std::vector<DVec3> velocity(n, DVec3(0.0));
        // The two ends keep a zero velocity that is not read. On a line with points at 0, 4 and 5
        // the gaps are 2 and 1, and the middle velocity is 4/2 - 5/3 + 1/1 = 1.33.
        for (std::size_t k = 1; k + 1 < n; ++k) {
            const DVec3& a = points[k - 1].position;
            const DVec3& b = points[k].position;
            const DVec3& c = points[k + 1].position;
            velocity[k] = (b - a) / gap[k - 1] - (c - a) / (gap[k - 1] + gap[k]) + (c - b) / gap[k];
        }

        table.segments.resize(n - 1);
        for (std::size_t k = 0; k + 1 < n; ++k) {
            Segment& s = table.segments[k];
            s.p0 = points[k].position;
            s.p1 = points[k + 1].position;
            s.roll0 = points[k].rollOut;
            s.roll1 = points[k + 1].rollIn;
            const DVec3 chord = s.p1 - s.p0;
            if (n == 2) {
                // Equal tangents along the chord give a straight line at constant speed. The end
                // formulas below each read the other tangent, and here neither would be set.
                s.m0 = s.m1 = chord;
                continue;
            }
            // Hermite tangents are derivatives by the segment's own [0, 1] parameter.
            const bool firstSegment = k == 0;
            const bool lastSegment = k + 2 == n;
            // Inner tangents come first because the end formulas read them; with three or more
            // points no segment is both first and last. Both sides of a point share one velocity,
            // so the direction carries on while the lengths differ: the 1.33 above becomes 2.67
            // arriving (gap 2) and 1.33 leaving (gap 1).
            if (!firstSegment) s.m0 = velocity[k] * gap[k];
            if (!lastSegment) s.m1 = velocity[k + 1] * gap[k];
            // Natural ends: zero second derivative at the path's first and last point.
            if (firstSegment) s.m0 = (3.0 * chord - s.m1) * 0.5;
            if (lastSegment) s.m1 = (3.0 * chord - s.m0) * 0.5;
        }

        // The arc-length table, with resolution from each segment's control-polygon length and
        // turning.
        double total = 0.0;
        for (std::size_t k = 0; k < table.segments.size(); ++k) {
            Segment& s = table.segments[k];
            const DVec3 leg0 = s.m0 / 3.0;
            const DVec3 leg2 = s.m1 / 3.0;
            const DVec3 leg1 = (s.p1 - leg2) - (s.p0 + leg0);
            const double polygon = glm::length(leg0) + glm::length(leg1) + glm::length(leg2);
            const double turning = AngleBetween(leg0, leg1) + AngleBetween(leg1, leg2);
            // The control polygon is never shorter than the curve. A straight piece 7.2 long asks
            // for 14.4 and gets 15 steps; one 1 long asks for 2 and is raised to 4.
            const double wanted = std::max(polygon / kStepLength, turning / kStepAngle);
            const int steps =
                static_cast<int>(std::clamp(std::ceil(wanted), double(kMinSteps), double(kMaxSteps)));

            s.startDistance = total;
            for (int i = 0; i < steps; ++i) {
                const double a = double(i) / steps;
                const double b = double(i + 1) / steps;
                table.distance.push_back(total);
                table.param.push_back(a);
                table.segment.push_back(k);
                total += ArcLength(s, a, b);
            }
            s.length = total - s.startDistance;
        }
        table.distance.push_back(total);
        table.param.push_back(1.0);
        table.segment.push_back(table.segments.size() - 1);
        table.length = total;

        for (std::size_t k = 0; k < n; ++k) {
            const double at =
                k == 0 ? 0.0 : table.segments[k - 1].startDistance + table.segments[k - 1].length;
            for (std::size_t i = points[k].first; i <= points[k].last; ++i)
                table.waypointDistance[i] = at;
        }
    }

    _table = std::move(table);
    _tableValid = true;
}

// Needs at least one segment and 0 < d < table.length, which SampleAtDistance ensures. With
// entries at 0, 0.5, 1.0 and 1.5, d = 0.7 finds 1.0 and steps back to 0.5. Leaving the last entry
// out of the search keeps i + 1 in range.
Spline::Location Spline::Locate(const Table& table, double d) const {
    // The entry at or before d; the last entry only closes the final step.
    const auto after = std::upper_bound(table.distance.begin(), table.distance.end() - 1, d);
    const std::size_t i =
        after == table.distance.begin() ? 0 : std::size_t(after - table.distance.begin()) - 1;
    const std::size_t k = table.segment[i];
    const Segment& s = table.segments[k];
    const double ta = table.param[i];
    // Where the next entry opens another segment its parameter is 0, so this step ends at 1
    // instead.
    const double tb = table.segment[i + 1] == k ? table.param[i + 1] : 1.0;
    const double da = table.distance[i];
    const double db = table.segment[i + 1] == k ? table.distance[i + 1] : s.startDistance + s.length;

    const double want = d - da;
    // Between entries (t 0.25, distance 2) and (t 0.5, distance 3), d = 2.4 gives 0.25 + 0.25 *
    // 0.4 = 0.35.
    double t = db > da ? ta + (tb - ta) * want / (db - da) : ta;
    // Newton steps on the arc length within this table step, from the linear guess.
    for (int iteration = 0; iteration < 2; ++iteration) {
        const double speed = Speed(s, t);
        if (speed <= 1e-12) break;
        // Speed is the derivative of arc length by t, so error over speed is the correction; the
        // clamp keeps t inside this step.
        t = std::clamp(t - (ArcLength(s, ta, t) - want) / speed, ta, tb);
    }
    return {&s, t};
}

float Spline::Length() const {
    return static_cast<float>(GetTable().length);
}

SplineSample Spline::SampleAtDistance(float d) const {
    const Table& table = GetTable();
    SplineSample out;
    if (table.segments.empty()) {
        out.position = Vec3(table.soloPosition);
        out.roll = table.soloRoll;
        return out;
    }
    const double dist = ClampDistance(d, table.length);
    Location at;
    // The ends are answered exactly so a path ends on its last waypoint.
    if (dist <= 0.0) {
        at = {&table.segments.front(), 0.0};
    } else if (dist >= table.length) {
        at = {&table.segments.back(), 1.0};
    } else {
        at = Locate(table, dist);
    }
    const Segment& s = *at.segment;
    out.position = Vec3(HermitePosition(s.p0, s.p1, s.m0, s.m1, at.t));
    DVec3 direction = HermiteDerivative(s.p0, s.p1, s.m0, s.m1, at.t);
    // Where the derivative vanishes the chord gives the direction; it is longer than kSamePoint,
    // so normalising it does not divide by zero.
    if (glm::length(direction) <= 1e-12) direction = s.p1 - s.p0;
    out.tangent = Vec3(glm::normalize(direction));
    // By distance, not by t: 1 unit into a 4-unit segment from roll 0 to 20 gives 5 degrees. The
    // blend does not wrap, so 350 to 10 passes 180 halfway.
    const double fraction = s.length > 0.0 ? std::clamp((dist - s.startDistance) / s.length, 0.0, 1.0) : 0.0;
    out.roll = static_cast<float>(s.roll0 + (s.roll1 - s.roll0) * fraction);
    return out;
}

Vec3 Spline::PositionAtDistance(float d) const {
    return SampleAtDistance(d).position;
}

Vec3 Spline::TangentAtDistance(float d) const {
    return SampleAtDistance(d).tangent;
}

float Spline::RollAtDistance(float d) const {
    return SampleAtDistance(d).roll;
}

float Spline::DistanceAtWaypoint(std::size_t index) const {
    const Table& table = GetTable();
    // Checked against the waypoints the table was built from, so one added since then without
    // InvalidateDistances() is out of range.
    if (index >= table.waypointDistance.size())
        throw std::out_of_range("index: waypoint " + std::to_string(index) +
                                " is not below the waypoint count " +
                                std::to_string(table.waypointDistance.size()));
    return static_cast<float>(table.waypointDistance[index]);
}

} // namespace eng
