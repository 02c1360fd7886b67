#include "engine/math/PortableMath.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace eng {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPiD = 3.14159265358979323846;
constexpr double kHalfPiD = 1.57079632679489661923;
// π/2 in three parts (Cody and Waite), the first two with trailing zero bits, so k × part is
// exact for the k of any angle the game meets (|x| up to about 1e9).
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

// sin and cos on [-π/4, π/4] by their Taylor series, to x^17 and x^18: the first term left out
// is below 1e-19 there, under a unit in the last place.
double SinPoly(double r) {
    const double z = r * r;
    double p = 1.0 / 355687428096000.0; // 1/17!
    p = p * z - 1.0 / 1307674368000.0;  // 1/15!
    p = p * z + 1.0 / 6227020800.0;     // 1/13!
    p = p * z - 1.0 / 39916800.0;       // 1/11!
    p = p * z + 1.0 / 362880.0;         // 1/9!
    p = p * z - 1.0 / 5040.0;           // 1/7!
    p = p * z + 1.0 / 120.0;            // 1/5!
    p = p * z - 1.0 / 6.0;              // 1/3!
    return r + r * z * p;
}

double CosPoly(double r) {
    const double z = r * r;
    double p = -1.0 / 6402373705728000.0; // 1/18!
    p = p * z + 1.0 / 20922789888000.0;   // 1/16!
    p = p * z - 1.0 / 87178291200.0;      // 1/14!
    p = p * z + 1.0 / 479001600.0;        // 1/12!
    p = p * z - 1.0 / 3628800.0;          // 1/10!
    p = p * z + 1.0 / 40320.0;            // 1/8!
    p = p * z - 1.0 / 720.0;              // 1/6!
    p = p * z + 1.0 / 24.0;               // 1/4!
    return 1.0 - 0.5 * z + z * z * p;
}

/// x reduced to r in [-π/4, π/4] with x = r + k·π/2; answers k mod 4.
int Reduce(double x, double& r) {
    const double k = std::nearbyint(x * kTwoOverPi);
    r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    const double q = std::fmod(k, 4.0); // exact
    return static_cast<int>(q < 0.0 ? q + 4.0 : q);
}

// 1/n! for n from 0 to 16.
constexpr std::array<double, 17> kInverseFactorials = [] {
    std::array<double, 17> f{};
    double n = 1.0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (i > 0) n *= static_cast<double>(i);
        f[i] = 1.0 / n;
    }
    return f;
}();

// atan on [0, tan(π/16)] (about 0.2) by its Taylor series to x^21: the first term left out is
// below 2e-17 of the result.
double AtanPoly(double x) {
    const double z = x * x;
    double p = -1.0 / 21.0;
    p = p * z + 1.0 / 19.0;
    p = p * z - 1.0 / 17.0;
    p = p * z + 1.0 / 15.0;
    p = p * z - 1.0 / 13.0;
    p = p * z + 1.0 / 11.0;
    p = p * z - 1.0 / 9.0;
    p = p * z + 1.0 / 7.0;
    p = p * z - 1.0 / 5.0;
    p = p * z + 1.0 / 3.0;
    return x - x * z * p;
}

/// sin(x + shift · π/2).
double SinQuarterTurns(double x, int shift) {
    if (!std::isfinite(x)) return kNaN;
    double r = 0.0;
    switch ((Reduce(x, r) + shift) & 3) {
    case 0:
        return SinPoly(r);
    case 1:
        return CosPoly(r);
    case 2:
        return -SinPoly(r);
    default:
        return -CosPoly(r);
    }
}

} // namespace

double Sin(double x) {
    return SinQuarterTurns(x, 0);
}

double Cos(double x) {
    return SinQuarterTurns(x, 1);
}

double Tan(double x) {
    if (!std::isfinite(x)) return kNaN;
    double r = 0.0;
    const int q = Reduce(x, r);
    const double s = SinPoly(r), c = CosPoly(r);
    return (q & 1) ? -c / s : s / c;
}

double Atan(double x) {
    if (std::isnan(x)) return x;
    const bool negative = x < 0.0;
    double a = std::fabs(x);
    double offset = 0.0;
    if (a > 1.0) { // atan(a) = π/2 − atan(1/a)
        a = 1.0 / a;
        offset = kHalfPiD;
    }
    // Halve the angle twice: atan(a) = 2·atan(a / (1 + √(1 + a²))), down to below tan(π/16).
    for (int i = 0; i < 2; ++i)
        a = a / (1.0 + std::sqrt(1.0 + a * a));
    const double t = 4.0 * AtanPoly(a);
    const double result = offset > 0.0 ? offset - t : t;
    return negative ? -result : result;
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    if (std::isinf(x) || std::isinf(y)) {
        // The limits, as the C library gives them.
        const double ax = std::isinf(x) ? (x > 0 ? 1.0 : -1.0) : 0.0;
        const double ay = std::isinf(y) ? (y > 0 ? 1.0 : -1.0) : 0.0;
        if (ax != 0.0 && ay != 0.0) return std::copysign(ax > 0 ? kPiD / 4 : 3 * kPiD / 4, y);
        if (ay != 0.0) return std::copysign(kHalfPiD, y);
        return ax > 0 ? std::copysign(0.0, y) : std::copysign(kPiD, y);
    }
    if (x == 0.0) {
        if (y == 0.0) return std::signbit(x) ? std::copysign(kPiD, y) : std::copysign(0.0, y);
        return std::copysign(kHalfPiD, y);
    }
    // The smaller over the larger, so the quotient stays within [-1, 1].
    double a;
    if (std::fabs(y) <= std::fabs(x)) {
        a = Atan(y / x);
    } else {
        a = std::copysign(kHalfPiD, y / x) - Atan(x / y);
    }
    if (x < 0.0) a += std::signbit(y) ? -kPiD : kPiD;
    return a;
}

double Asin(double x) {
    if (!(x >= -1.0 && x <= 1.0)) return kNaN;
    return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
    if (!(x >= -1.0 && x <= 1.0)) return kNaN;
    return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.8) return std::numeric_limits<double>::infinity();
    if (x < -745.2) return 0.0;
    // x = k·ln 2 + r with |r| ≤ ln 2 / 2, then e^r by its Taylor series to r^16 (the first term
    // left out is below 1e-19).
    constexpr double kLn2Hi = 6.93147180369123816490e-01;
    constexpr double kLn2Lo = 1.90821492927058770002e-10;
    constexpr double kInvLn2 = 1.44269504088896338700e+00;
    const double k = std::nearbyint(x * kInvLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    double p = kInverseFactorials[16];
    for (int n = 15; n >= 0; --n)
        p = p * r + kInverseFactorials[n];
    return std::ldexp(p, static_cast<int>(k));
}

} // namespace eng
