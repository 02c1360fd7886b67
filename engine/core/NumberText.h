// Numbers written for people in messages: a value as a designer typed it ("0.005", not
// "0.005000") and large counts with their thousands grouped ("16,000,000").
#pragma once

#include <cstdint>
#include <string>

namespace eng {

/// `value` with up to six significant digits and no trailing zeros.
std::string NumberText(double value);
/// `n` in decimal digits, grouped in threes by commas.
std::string GroupedText(std::int64_t n);

} // namespace eng
