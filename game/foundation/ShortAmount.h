// The short form of an amount on screen: three significant digits and the thousand-unit suffix,
// trailing zeros dropped (999, 1K, 1.79K, 25.4K, 100K, 2.14B). The money counter rounds down and a
// price rounds up, so a balance never reads as covering a price it does not cover.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <string>

namespace game {

enum class Rounding {
    Down, ///< what the player has: never more than the amount
    Up    ///< what the player must pay: never less than the amount
};

/// `amount` in the short form, rounded `rounding` in its last shown digit. Below 1000 the digits
/// are exact; past the last suffix ("ah", 10^36) the figure keeps growing in "ah". A negative
/// amount is its magnitude's form with a minus sign, rounded away from the other side.
std::string ShortAmount(const boost::multiprecision::cpp_int& amount, Rounding rounding);

} // namespace game
