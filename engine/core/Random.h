// Seeded random numbers: every draw of a run comes from one generator, so a run repeats exactly.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : _engine(seed) {}

    void Seed(std::uint64_t seed) { _engine.seed(seed); }

    /// Uniform float in the closed range [min, max].
    float Range(float min, float max);
    /// Uniform integer in the closed range [min, max]; the same draws on every platform.
    int RangeInt(int min, int max);

private:
    std::mt19937_64 _engine;
};

} // namespace eng
