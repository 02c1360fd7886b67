// Thousands of random steps of PhysicsWorld::Step checked against a plain reference: a pair
// begins when it overlaps at the new poses, or when the two met while each moved straight from its
// pose at the last step to its new one (both moving at once). Bodies keep their orientation, so
// the reference can find, exactly and in doubles, the moments at which two of them overlap.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace eng;

namespace {

using DVec3 = glm::dvec3;

// A body as the reference sees it: an oriented box (half lengths along unit axes) or a ball.
struct Body {
    bool box = true;
    DVec3 unit[3];
    double half[3] = {0.0, 0.0, 0.0};
    double radius = 0.0;
    Shape shape;
    Quat rotation = IdentityQuat();
    Vec3 position{0.0f};
    Vec3 heading{0.0f};    // unit; zero for a body that stays put
    float topSpeed = 0.0f; // per step
    Vec3 velocity{0.0f};   // this step's move
    VolumeId id;
};

// The moments t in [lo, hi] (0 to 1 over the step) at which two boxes overlap, grown (or shrunk,
// for a negative `grow`) by `grow` on every side; `c0` is B's centre less A's at t = 0 and `dc`
// how that difference changes over the step. Fixed orientations keep each separating axis's
// overlap an interval of t, and the boxes overlap at t exactly when they do along all fifteen.
bool BoxesMeet(const Body& a, const Body& b, const DVec3& c0, const DVec3& dc, double grow, double lo,
               double hi) {
    auto along = [&](const DVec3& n) {
        double r = 0.0;
        for (int k = 0; k < 3; ++k)
            r += std::max(0.0, a.half[k] + grow) * std::fabs(glm::dot(a.unit[k], n)) +
                 std::max(0.0, b.half[k] + grow) * std::fabs(glm::dot(b.unit[k], n));
        const double p = glm::dot(c0, n), v = glm::dot(dc, n);
        if (std::fabs(v) < 1e-15) return std::fabs(p) <= r;
        const double t0 = (-r - p) / v, t1 = (r - p) / v;
        lo = std::max(lo, std::min(t0, t1));
        hi = std::min(hi, std::max(t0, t1));
        return lo <= hi;
    };
    for (const Body* s : {&a, &b})
        for (const DVec3& n : s->unit)
            if (!along(n)) return false;
    for (const DVec3& u : a.unit)
        for (const DVec3& w : b.unit) {
            const DVec3 n = glm::cross(u, w);
            // Parallel edges add no axis that the faces do not already give.
            if (glm::length2(n) > 1e-18 && !along(n)) return false;
        }
    return true;
}

double PointBoxDistance(const Body& box, const DVec3& p, double grow) {
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double beyond = std::fabs(glm::dot(p, box.unit[k])) - std::max(0.0, box.half[k] + grow);
        if (beyond > 0.0) d2 += beyond * beyond;
    }
    return std::sqrt(d2);
}

double Reach(const Body& body) {
    return body.box ? std::sqrt(body.half[0] * body.half[0] + body.half[1] * body.half[1] +
                                body.half[2] * body.half[2])
                    : body.radius;
}

// Whether the two bodies overlap at some moment in [lo, 1] of the step, each grown by `grow`.
bool Meet(const Body& a, const Body& b, double grow, double lo) {
    const DVec3 c0 = DVec3(b.position - b.velocity) - DVec3(a.position - a.velocity);
    const DVec3 dc = DVec3(b.velocity) - DVec3(a.velocity);
    const double hi = 1.0;
    // The centres' closest approach settles the pairs that stay apart by more than their sizes.
    const double t = glm::length2(dc) > 0.0 ? std::clamp(-glm::dot(c0, dc) / glm::length2(dc), lo, hi) : hi;
    const double closest = glm::length(c0 + dc * t);
    if (closest > Reach(a) + Reach(b) + 2.0 * grow) return false;
    if (a.box && b.box) return BoxesMeet(a, b, c0, dc, grow, lo, hi);
    if (!a.box && !b.box) return closest <= a.radius + b.radius + 2.0 * grow;
    // A ball against a box: its distance from the box along a straight path is convex in t.
    const Body& box = a.box ? a : b;
    const Body& ball = a.box ? b : a;
    const double sign = a.box ? 1.0 : -1.0; // the ball's centre seen from the box's
    auto distance = [&](double t) { return PointBoxDistance(box, (c0 + dc * t) * sign, grow); };
    double l = lo, h = hi;
    for (int i = 0; i < 100 && h > l; ++i) {
        const double m1 = l + (h - l) / 3.0, m2 = h - (h - l) / 3.0;
        if (distance(m1) < distance(m2)) {
            h = m2;
        } else {
            l = m1;
        }
    }
    return std::min({distance(lo), distance(hi), distance((l + h) * 0.5)}) <= ball.radius + grow;
}

struct Scene {
    std::string name;
    uint32_t seed;
    int steps;
    int bodies;
    // Chooses body i's shape, size and motion.
    void (*make)(std::mt19937& rng, int i, Body& body);
    // Half the side of the cube the bodies stay in, and where it lies.
    float room;
    Vec3 middle;
    // Closer than this to touching, either answer is right: floats carry the poses.
    double tolerance;
};

std::ostream& operator<<(std::ostream& os, const Scene& s) {
    return os << s.name;
}

float Uniform(std::mt19937& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// Sets the body moving along `heading`, at up to `topSpeed` a step.
void SetMoving(Body& body, Vec3 heading, float topSpeed) {
    body.heading = glm::length2(heading) > 1e-6f ? glm::normalize(heading) : Vec3(1, 0, 0);
    body.topSpeed = topSpeed;
}

Vec3 AnyHeading(std::mt19937& rng, bool level) {
    return Vec3(Uniform(rng, -1, 1), level ? 0.0f : Uniform(rng, -1, 1), Uniform(rng, -1, 1));
}

// From a crawl (a thousandth of the top speed) to the top speed, evenly in the logarithm: each
// step of a body takes a new speed.
float Speed(std::mt19937& rng, float topSpeed) {
    return topSpeed * std::pow(10.0f, Uniform(rng, -3.0f, 0.0f));
}

void SetBox(Body& body, Vec3 size) {
    body.box = true;
    body.shape = Box{Vec3(0.0f), size};
    for (int k = 0; k < 3; ++k)
        body.half[k] = static_cast<double>(size[k]) * 0.5;
}

void SetBall(Body& body, float radius) {
    body.box = false;
    body.shape = Sphere{Vec3(0.0f), radius};
    body.radius = radius;
}

// Half the time one of the game's own headings (the lanes run along z), else any.
float Yaw(std::mt19937& rng) {
    return rng() % 2 ? static_cast<float>(rng() % 4) * 90.0f : Uniform(rng, 0.0f, 360.0f);
}

// The lawn's own kinds: long thin turn and end markers lying still, checkpoints and blades crossing
// them at any heading, and tufts.
void LawnBody(std::mt19937& rng, int i, Body& body) {
    switch (i % 4) {
    case 0: // a marker, 2 to 80 long
        SetBox(body, Vec3(Uniform(rng, 2.0f, 80.0f), Uniform(rng, 0.2f, 0.6f), Uniform(rng, 0.05f, 0.3f)));
        body.rotation = QuatFromEuler(Vec3(0.0f, Yaw(rng), 0.0f));
        break;
    case 1: // a checkpoint
        SetBox(body, Vec3(0.3f, 0.4f, 0.3f));
        body.rotation = QuatFromEuler(Vec3(0.0f, Yaw(rng), 0.0f));
        // Mostly driving along a lane, across the markers; up to four times its length a step.
        SetMoving(body, rng() % 2 ? Vec3(0, 0, 1) : AnyHeading(rng, true), 1.3f);
        break;
    case 2: // a blade
        SetBall(body, Uniform(rng, 0.1f, 0.6f));
        SetMoving(body, AnyHeading(rng, true), 1.2f);
        break;
    default: // a tuft, tilted
        SetBox(body, Vec3(Uniform(rng, 0.1f, 0.4f)));
        body.rotation = QuatFromEuler(Vec3(Uniform(rng, -20, 20), 0.0f, Uniform(rng, -20, 20)));
        break;
    }
}

// Anything in any orientation: thin plates, rods, cubes and balls, most of them moving, each at
// up to its own length a step.
void AnyBody(std::mt19937& rng, int i, Body& body) {
    const float thin = Uniform(rng, 0.005f, 0.05f), longSide = Uniform(rng, 1.0f, 20.0f);
    switch (i % 4) {
    case 0:
        SetBox(body, Vec3(longSide, thin, Uniform(rng, 0.05f, 1.0f)));
        break;
    case 1:
        SetBox(body, Vec3(thin, longSide, thin));
        break;
    case 2:
        SetBox(body, Vec3(Uniform(rng, 0.05f, 1.0f), Uniform(rng, 0.05f, 1.0f), Uniform(rng, 0.05f, 1.0f)));
        break;
    default:
        SetBall(body, Uniform(rng, 0.02f, 0.5f));
        break;
    }
    body.rotation = QuatFromEuler(Vec3(Uniform(rng, 0, 360), Uniform(rng, 0, 360), Uniform(rng, 0, 360)));
    if (i % 5 != 4) {
        float length = body.box ? 0.0f : 2.0f * static_cast<float>(body.radius);
        for (double h : body.half)
            length = std::max(length, 2.0f * static_cast<float>(h));
        SetMoving(body, AnyHeading(rng, false), std::min(length, 6.0f));
    }
}

class PhysicsWorldReference : public ::testing::TestWithParam<Scene> {};

TEST_P(PhysicsWorldReference, StepBeginsExactlyThePairsThatMet) {
    const Scene& scene = GetParam();
    std::mt19937 rng(scene.seed);
    std::vector<Body> bodies(static_cast<size_t>(scene.bodies));
    PhysicsWorld world;
    for (size_t i = 0; i < bodies.size(); ++i) {
        Body& b = bodies[i];
        scene.make(rng, static_cast<int>(i), b);
        for (int k = 0; k < 3; ++k) {
            Vec3 e(0.0f);
            e[k] = 1.0f;
            b.unit[k] = DVec3(b.rotation * e);
        }
        // Bodies that move level stay near the ground, as on a lawn.
        const float height = b.heading.y == 0.0f ? 0.05f : 1.0f;
        b.position =
            scene.middle +
            Vec3(Uniform(rng, -1, 1), Uniform(rng, -height, height), Uniform(rng, -1, 1)) * scene.room;
        b.id = world.Add(b.shape, ComposeTRS(b.position, b.rotation, Vec3(1.0f)), i, true);
    }
    std::vector<Contact> begun;
    world.Step(begun);
    int met = 0, crossed = 0, apart = 0, faults = 0;
    std::ostringstream firstFaults;
    auto fault = [&](int step, size_t i, size_t j, const char* what) {
        if (++faults <= 5)
            firstFaults << "step " << step << ", bodies " << i << " and " << j << ": " << what << "\n";
    };
    for (int step = 1; step <= scene.steps; ++step) {
        std::set<std::pair<size_t, size_t>> wasInContact;
        for (size_t i = 0; i < bodies.size(); ++i)
            for (size_t j = i + 1; j < bodies.size(); ++j)
                if (world.InContact(bodies[i].id, bodies[j].id)) wasInContact.insert({i, j});
        for (Body& b : bodies) {
            if (b.topSpeed == 0.0f) continue;
            b.velocity = b.heading * Speed(rng, b.topSpeed);
            // Turn back at the walls of the room, so that the bodies keep meeting.
            for (int k = 0; k < 3; ++k)
                if (std::fabs(b.position[k] + b.velocity[k] - scene.middle[k]) > scene.room) {
                    b.heading[k] *= -1.0f;
                    b.velocity[k] *= -1.0f;
                }
            b.position += b.velocity;
            world.SetWorld(b.id, ComposeTRS(b.position, b.rotation, Vec3(1.0f)));
        }
        world.Step(begun);
        std::set<std::pair<size_t, size_t>> reported;
        for (const Contact& c : begun) {
            const auto a = static_cast<size_t>(c.userA), b = static_cast<size_t>(c.userB);
            reported.insert({std::min(a, b), std::max(a, b)});
        }
        ASSERT_EQ(reported.size(), begun.size()) << "a pair was reported twice in step " << step;
        for (size_t i = 0; i < bodies.size(); ++i)
            for (size_t j = i + 1; j < bodies.size(); ++j) {
                const Body &a = bodies[i], &b = bodies[j];
                const double tol = scene.tolerance;
                const bool nowSure = Meet(a, b, -tol, 1.0), nowMaybe = Meet(a, b, tol, 1.0);
                const bool metSure = Meet(a, b, -tol, 0.0), metMaybe = Meet(a, b, tol, 0.0);
                const bool was = wasInContact.count({i, j}) > 0, begins = reported.count({i, j}) > 0;
                const bool inContact = world.InContact(a.id, b.id);
                if (was) {
                    // A pair in contact begins nothing; it ends when it no longer overlaps.
                    if (begins) fault(step, i, j, "a pair already in contact began again");
                    if (nowSure && !inContact) fault(step, i, j, "a contact ended while still overlapping");
                    if (!nowMaybe && inContact) fault(step, i, j, "a contact was kept after parting");
                    continue;
                }
                if (metSure) ++met;
                if (metSure && !nowMaybe) ++crossed;
                if (!metMaybe) ++apart;
                if (metSure && !begins)
                    fault(step, i, j, nowSure ? "missed an overlap" : "missed a crossing");
                if (!metMaybe && begins) fault(step, i, j, "began without meeting");
                if (nowSure && !inContact) fault(step, i, j, "an overlap that began was not kept");
                if (!nowMaybe && inContact) fault(step, i, j, "a crossing was kept as a contact");
            }
    }
    EXPECT_EQ(faults, 0) << faults << " faults; the first ones:\n" << firstFaults.str();
    // Enough meetings, crossings within a step and near misses for the check to mean something.
    EXPECT_GT(met, scene.steps / 4);
    EXPECT_GT(crossed, scene.steps / 20);
    EXPECT_GT(apart, scene.steps * 10);
    RecordProperty("crossed", crossed);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PhysicsWorldReference,
                         ::testing::Values(Scene{"LawnMarkersCheckpointsBladesAndTufts", 3, 6000, 24,
                                                 LawnBody, 6.0f, Vec3(0.0f), 2e-4},
                                           Scene{"LawnFarFromTheOrigin", 4, 3000, 24, LawnBody, 6.0f,
                                                 Vec3(250.0f, 0.0f, 240.0f), 2e-3},
                                           Scene{"AnythingInAnyOrientation", 5, 6000, 20, AnyBody, 4.0f,
                                                 Vec3(0.0f), 2e-4}),
                         [](const auto& info) { return info.param.name; });

} // namespace
