#include "game/foundation/BigNum.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace game {

const std::array<std::string, 13> BigNum::symbol = {"",   "K",  "M",  "B",  "T",  "aa", "ab",
                                                    "ac", "ad", "ae", "af", "ag", "ah"};

namespace {
// Float to 64-bit integer without undefined behaviour: NaN gives 0, the rest is clamped.
std::int64_t ClampToInt64(float f) {
    if (std::isnan(f)) return 0;
    // 2^63 is exact in float; anything at or above it does not fit.
    constexpr float limit = 9223372036854775808.0f;
    if (f >= limit) return std::numeric_limits<std::int64_t>::max();
    if (f < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(f);
}

std::string ShortestText(float f) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}
} // namespace

float BigNum::Round(std::int64_t value, std::int32_t digits) {
    if (digits < 0 || digits > 18) throw std::out_of_range("digits: must be between 0 and 18");
    const std::int64_t p = static_cast<std::int64_t>(std::pow(10.0f, static_cast<float>(digits)));
    std::int64_t product = 0;
    float t = 0.0f;
    if (__builtin_mul_overflow(value, p, &product)) {
        t = static_cast<float>(static_cast<long double>(value) * static_cast<long double>(p));
    } else {
        t = static_cast<float>(product);
    }
    t += 0.5f;
    // The floor is kept in 64 bits: a 32-bit floor would overflow for values past 2^31 / 10^digits.
    const std::int64_t f = ClampToInt64(std::floor(t));
    return static_cast<float>(f) / static_cast<float>(p);
}

std::string BigNum::NumDispose(const boost::multiprecision::cpp_int& num, std::int32_t digit) {
    // Negative numbers take no step; their label is the number itself, and writing it from the
    // exact digits keeps amounts beyond float precision correct.
    if (num < 0) return num.str();
    boost::multiprecision::cpp_int w = num;
    size_t i = 0;
    // Stop once past the table: further divisions cannot change the outcome.
    while (w >= 1000 && i < symbol.size()) {
        ++i;
        w /= 1000;
    }
    if (i < symbol.size()) {
        const float r = Round(ClampToInt64(w.convert_to<float>()), digit);
        return ShortestText(r) + symbol[i];
    }
    eng::Log::Error("超出单位表中的最大单位");
    return num.str();
}

} // namespace game
