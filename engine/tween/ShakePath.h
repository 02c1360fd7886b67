// The path of a position shake: a zig-zag of offsets around the rest point that turns a set
// number of times per second, each turn heading back roughly the way it came, and that ends on
// the rest point. Built once when the shake starts, from the runtime's seeded random numbers.
#pragma once

#include "engine/core/Random.h"
#include "engine/math/Math.h"

#include <vector>

namespace eng {

/// Fills `out` with the offsets a shake visits at equal steps; the last one is zero.
///
/// The shake turns round(vibrato × duration) times (at least twice). The first heading is
/// random; every later one is the reverse of the previous heading turned by up to `randomness`
/// degrees (0: straight back and forth; 180: anywhere). Headings stay in the axes whose
/// `strength` is not zero, and each offset is the heading scaled by `strength` per axis and, with
/// `fadeOut`, by a factor falling from 1 at the first turn to 1/turns at the last.
/// Throws std::invalid_argument naming `vibrato` if it is below 1.
void BuildShakePath(std::vector<Vec3>& out, float duration, const Vec3& strength, int vibrato,
                    float randomness, bool fadeOut, Random& random);

/// The offset at progress `t` in [0, 1] along `points` from BuildShakePath: it starts at zero
/// and moves in straight lines from point to point, reaching the last at t = 1.
Vec3 SampleShakePath(const std::vector<Vec3>& points, float t);

} // namespace eng
