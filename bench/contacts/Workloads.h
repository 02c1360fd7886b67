// The two workloads of the contacts benchmark: what stands on the lawn, what moves over it and
// whether what it meets is cut. Every implementation is driven by the same workload and must find
// the same contacts.
//
// "Lawn" is the game's geometry: tufts 0.25 apart on a square grid, each jittered by up to half
// the spacing, scaled 0.5 to 1 and tilted by up to 14 degrees about x and z (the grass manager's
// draws), with the tuft template's box (0.16 x 0.3 x 0.16 standing on the ground). Eight blades,
// the blade template's sphere (radius 0.5) at world scales 0.8 to 1.6, sit in two rows of four
// under one mower that drives lanes 3 units apart along the whole lawn, half-circle turns between
// them and a leg back along the near edge after the last. A tuft a blade meets is cut (switched
// off) and grows back 600 frames later, so every frame of a long run does the same work at any N.
//
// "Spread" is the older workload: 0.3 cubes one unit apart and two mowers' thin rotating boxes
// kept within 15 units of the centre; nothing is cut, so contacts are held across frames.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/Shape.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace contacts {

using namespace eng;

constexpr int kBlades = 8;

struct Workload {
    const char* name;
    Shape tuft;
    Shape blade[kBlades];
    /// Frames a cut tuft stays off; zero: nothing is cut.
    int regrowFrames;
    /// Cell edge of the plain grid.
    float gridCell;
    /// Calls fn(index, world) for each of the `n` tufts, the same every time.
    void (*forEachTuft)(int n, void (*fn)(void*, int, const Mat4&), void* context);
    /// Where blade `b` is at `frame` on a lawn of `n` tufts.
    Mat4 (*bladeAt)(int n, int64_t frame, int b);
};

template <class F> void ForEachTuft(const Workload& w, int n, F&& fn) {
    w.forEachTuft(
        n, [](void* c, int i, const Mat4& m) { (*static_cast<F*>(c))(i, m); }, &fn);
}

// ---- Lawn ----

constexpr float kSpacing = 0.25f;
constexpr float kTilt = 14.0f;
constexpr float kLaneWidth = 3.0f;
constexpr float kMowerStep = 0.08f; // units a frame (4.8 a second at 60 frames a second)

inline int SideOf(int n) {
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
}

inline void LawnTufts(int n, void (*fn)(void*, int, const Mat4&), void* context) {
    const int side = SideOf(n);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(random); };
    for (int i = 0; i < n; ++i) {
        const float scale = range(0.5f, 1.0f);
        const float u = range(-kSpacing, kSpacing) * 0.5f;
        const float v = range(-kSpacing, kSpacing) * 0.5f;
        const float a = range(-kTilt, kTilt);
        const float b = range(-kTilt, kTilt);
        const Vec3 p(kSpacing * static_cast<float>(i % side) + u, 0.0f,
                     kSpacing * static_cast<float>(i / side) + v);
        fn(context, i, ComposeTRS(p, QuatFromEuler(Vec3(a, 0.0f, b)), Vec3(scale)));
    }
}

// The mower's place and heading (degrees about y, 0 facing +z) along its closed path.
struct MowerPose {
    Vec3 position;
    float heading;
};

// Lanes along z over the whole lawn, an even number of them so the last one ends at the near
// edge; a half circle joins each lane to the next, and a leg along the near edge (with a quarter
// turn at each end) leads from the last lane back to the first.
inline MowerPose MowerAt(int n, int64_t frame) {
    const float extent = kSpacing * static_cast<float>(SideOf(n));
    int lanes = std::max(2, static_cast<int>(extent / kLaneWidth));
    lanes -= lanes % 2;
    const float r = kLaneWidth * 0.5f;
    const float q = 1.0f; // radius of the quarter turns onto and off the near leg
    const float z0 = 0.0f, z1 = extent;
    const float laneLength = z1 - z0;
    const float half = kPi * r;
    const float quarter = 0.5f * kPi * q;
    const float back = kLaneWidth * static_cast<float>(lanes - 1) - 2.0f * q;
    const float loop =
        static_cast<float>(lanes) * laneLength + static_cast<float>(lanes - 1) * half + 2.0f * quarter + back;
    // Starts ten units before the first lane's end, so the first frames hold a turn.
    double s =
        std::fmod(static_cast<double>(frame) * kMowerStep + laneLength - 10.0, static_cast<double>(loop));
    auto laneX = [&](int k) { return r + kLaneWidth * static_cast<float>(k); };
    for (int k = 0; k < lanes; ++k) {
        const bool up = k % 2 == 0;
        if (s < laneLength) {
            const float z = up ? z0 + static_cast<float>(s) : z1 - static_cast<float>(s);
            return {Vec3(laneX(k), 0.0f, z), up ? 0.0f : 180.0f};
        }
        s -= laneLength;
        if (k == lanes - 1) break;
        if (s < half) {
            const float t = static_cast<float>(s) / r; // radians turned
            const Vec3 c(laneX(k) + r, 0.0f, up ? z1 : z0);
            const Vec3 p = up ? c + Vec3(-r * std::cos(t), 0.0f, r * std::sin(t))
                              : c + Vec3(-r * std::cos(t), 0.0f, -r * std::sin(t));
            const float heading = up ? t * kRadToDeg : 180.0f - t * kRadToDeg;
            return {p, heading};
        }
        s -= half;
    }
    // Back along the near edge: quarter turn from heading 180 to 270, the leg, quarter turn to 360.
    const float xLast = laneX(lanes - 1);
    if (s < quarter) {
        const float t = static_cast<float>(s) / q;
        const Vec3 c(xLast - q, 0.0f, z0);
        return {c + Vec3(q * std::cos(t), 0.0f, -q * std::sin(t)), 180.0f + t * kRadToDeg};
    }
    s -= quarter;
    if (s < back) return {Vec3(xLast - q - static_cast<float>(s), 0.0f, z0 - q), 270.0f};
    s -= back;
    const float t = static_cast<float>(s) / q;
    const Vec3 c(laneX(0) + q, 0.0f, z0);
    return {c + Vec3(-q * std::sin(t), 0.0f, -q * std::cos(t)), 270.0f + t * kRadToDeg};
}

inline float LawnBladeScale(int b) {
    return 0.8f + 0.8f * static_cast<float>(b) / static_cast<float>(kBlades - 1);
}

inline Mat4 LawnBladeAt(int n, int64_t frame, int b) {
    const MowerPose mower = MowerAt(n, frame);
    const Quat turn = QuatFromEuler(Vec3(0.0f, mower.heading, 0.0f));
    const Vec3 mount(-1.05f + 0.7f * static_cast<float>(b % 4), 0.1f, b < 4 ? 0.5f : -0.5f);
    return ComposeTRS(mower.position + turn * mount, turn, Vec3(LawnBladeScale(b)));
}

inline const Workload& Lawn() {
    static const Workload w{"Lawn",
                            Box{Vec3(0.0f, 0.15f, 0.0f), Vec3(0.16f, 0.3f, 0.16f)},
                            {Sphere{}, Sphere{}, Sphere{}, Sphere{}, Sphere{}, Sphere{}, Sphere{}, Sphere{}},
                            600,
                            0.5f,
                            LawnTufts,
                            LawnBladeAt};
    return w;
}

// ---- Spread ----

inline void SpreadTufts(int n, void (*fn)(void*, int, const Mat4&), void* context) {
    const int side = SideOf(n);
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i % side - side / 2);
        const float z = static_cast<float>(i / side - side / 2);
        fn(context, i, ComposeTRS(Vec3(x, 0.0f, z), IdentityQuat(), Vec3(1.0f)));
    }
}

// The two mowers drive back and forth over the middle of the lawn while their blades spin.
inline Mat4 SpreadBladeAt(int, int64_t frame, int blade) {
    const float period = 400.0f;
    const float phase = std::fmod(static_cast<float>(frame), period) / period;
    const float z = (phase < 0.5f ? phase * 4.0f - 1.0f : 3.0f - phase * 4.0f) * 15.0f;
    const float angle =
        static_cast<float>(frame % 60) * 6.0f + static_cast<float>(blade) * (360.0f / kBlades);
    const Quat turn = QuatFromEuler(Vec3(0.0f, angle, 0.0f));
    const Vec3 centre(static_cast<float>(blade / 4) * 3.0f - 1.5f, 0.0f, z);
    return ComposeTRS(centre + turn * Vec3(1.2f, 0.0f, 0.0f), turn, Vec3(1.0f));
}

inline const Workload& Spread() {
    const Box blade{Vec3(0.0f), Vec3(0.6f, 0.1f, 0.2f)};
    static const Workload w{"Spread",
                            Box{Vec3(0.0f), Vec3(0.3f)},
                            {blade, blade, blade, blade, blade, blade, blade, blade},
                            0,
                            1.0f,
                            SpreadTufts,
                            SpreadBladeAt};
    return w;
}

} // namespace contacts
