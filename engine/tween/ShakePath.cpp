/*
 * Builds a list of offsets once, then samples it by progress. BuildShakePath picks a random
 * heading, reverses and deflects it at each later turn, and scales it into an offset.
 * SampleShakePath interpolates between the offsets, starting from an implied zero that is not in
 * the list.
 */
#include "engine/tween/ShakePath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

namespace {

// Keeps only the axes the shake may use; returns false when the result is too short to steer by.
bool ToShakeAxes(Vec3& v, const Vec3& mask) {
    v *= mask;
    const float len = glm::length(v);
    if (len < 1e-4f) return false;
    v /= len;
    return true;
}

Vec3 RandomUnit(Random& random) {
    // Three draws every time, so the number of draws per turn never depends on the values.
    const float x = random.Range(-1.0f, 1.0f);
    // Separate statements fix the draw order; as constructor arguments it would be unspecified,
    // and one seed could give different paths.
    const float y = random.Range(-1.0f, 1.0f);
    const float z = random.Range(-1.0f, 1.0f);
    return Vec3(x, y, z);
}

} // namespace

void BuildShakePath(std::vector<Vec3>& out, float duration, const Vec3& strength, int vibrato,
                    float randomness, bool fadeOut, Random& random) {
    if (vibrato < 1) throw std::invalid_argument("vibrato: must be at least 1");
    out.clear();
    const float turnsF = std::round(static_cast<float>(vibrato) * std::max(duration, 0.0f));
    // The cap comes before the cast so that a huge product still fits an int. A vibrato of 10 over
    // 0.04 seconds rounds to 0 and is raised to 2 turns.
    const int turns = std::max(2, static_cast<int>(std::min(turnsF, 100000.0f)));
    const float spread = std::clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f);
    const Vec3 mask(strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
                    strength.z != 0.0f ? 1.0f : 0.0f);
    const bool any = mask.x + mask.y + mask.z > 0.0f;
    const Vec3 fallback = mask.x > 0.0f ? Vec3(1, 0, 0) : mask.y > 0.0f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);

    Vec3 heading = RandomUnit(random);
    if (!ToShakeAxes(heading, mask)) heading = fallback;
    for (int i = 0; i < turns; ++i) {
        if (i > 0) {
            Vec3 turned = -heading;
            const float angle = random.Range(-spread, spread);
            Vec3 axis = glm::cross(heading, RandomUnit(random));
            if (glm::length(axis) > 1e-4f && angle != 0.0f) turned = QuatAngleAxis(angle, axis) * turned;
            // ToShakeAxes has already masked turned when it fails, so the straight reverse is
            // taken from heading instead.
            heading = ToShakeAxes(turned, mask) ? turned : -heading;
        }
        const float fade = fadeOut ? static_cast<float>(turns - i) / static_cast<float>(turns) : 1.0f;
        out.push_back(any ? heading * strength * fade : Vec3(0.0f));
    }
    out.push_back(Vec3(0.0f));
}

Vec3 SampleShakePath(const std::vector<Vec3>& points, float t) {
    if (points.empty()) return Vec3(0.0f);
    const float clamped = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    const float pos = clamped * static_cast<float>(points.size());
    // With 5 points, t = 0.5 gives pos 2.5, so k is 2 and the result lies halfway from points[1]
    // to points[2]; t = 1 gives k = 5, past the last index.
    const size_t k = std::min(static_cast<size_t>(pos), points.size());
    if (k >= points.size()) return points.back();
    const Vec3 from = k == 0 ? Vec3(0.0f) : points[k - 1];
    const float f = pos - static_cast<float>(k);
    return from * (1.0f - f) + points[k] * f;
}

} // namespace eng
