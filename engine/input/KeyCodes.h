// The codes of the keys a platform reports that are not printable: a letter, a digit or a
// punctuation key is its upper-case ASCII code, these are the window system's own numbers (the
// desktop window passes them on as it gets them).
#pragma once

namespace eng {

inline constexpr int kKeyRight = 262;
inline constexpr int kKeyLeft = 263;
inline constexpr int kKeyDown = 264;
inline constexpr int kKeyUp = 265;

} // namespace eng
