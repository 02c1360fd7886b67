// Short labels for large whole numbers: the number divided down by whole thousands followed by a
// unit suffix (1K, 12M, 2B, ... up to "ah" for 10^36). Used by the money display and price labels.
#pragma once

#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <string>

namespace game {

class BigNum {
public:
    BigNum() = delete;

    /// Unit suffixes, indexed by the number of thousand-steps taken.
    static const std::array<std::string, 13> symbol;

    /// The label of `num`, e.g. 1999 -> "1K". Negative numbers take no step and show all their
    /// digits. From 10^39 on there is no unit: an error is logged and all digits are returned.
    static std::string NumDispose(const boost::multiprecision::cpp_int& num, std::int32_t digit);

    /// `value` rounded to `digits` decimal places (half up), in single precision.
    /// Throws std::out_of_range unless 0 <= `digits` <= 18.
    static float Round(std::int64_t value, std::int32_t digits);
};

} // namespace game
