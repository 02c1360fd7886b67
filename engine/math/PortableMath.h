// Sine, cosine, tangent, their inverses and the exponential computed by the engine itself, with
// nothing but the four basic operations and the square root, which IEEE 754 rounds the same way
// everywhere. The C libraries do not: glibc (the desktop, the simulator) and musl (the browser
// build) can differ in the last bit, and one bit in the mower's heading or a camera's tilt is a
// different run. Everything that moves the game goes through these; drawing-only effects (the
// particles, the sound) may use the library's.
#pragma once

namespace eng {

// Double precision, within a few units in the last place of the exact value.
double Sin(double x);
double Cos(double x);
double Tan(double x);
/// Atan2 as the C library defines it for finite values (zeros keep their quadrants); a NaN in,
/// a NaN out; infinities give the limits.
double Atan2(double y, double x);
double Atan(double x);
/// Arcsine and arccosine of values in [-1, 1] (outside: NaN).
double Asin(double x);
double Acos(double x);
double Exp(double x);

// Single precision: computed in double and rounded once, so nearly always the nearest float.
inline float Sin(float x) {
    return static_cast<float>(Sin(static_cast<double>(x)));
}
inline float Cos(float x) {
    return static_cast<float>(Cos(static_cast<double>(x)));
}
inline float Tan(float x) {
    return static_cast<float>(Tan(static_cast<double>(x)));
}
inline float Atan2(float y, float x) {
    return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float Asin(float x) {
    return static_cast<float>(Asin(static_cast<double>(x)));
}
inline float Acos(float x) {
    return static_cast<float>(Acos(static_cast<double>(x)));
}
inline float Exp(float x) {
    return static_cast<float>(Exp(static_cast<double>(x)));
}

} // namespace eng
