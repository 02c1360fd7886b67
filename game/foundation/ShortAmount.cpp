#include "game/foundation/ShortAmount.h"

#include "game/foundation/BigNum.h"

#include <algorithm>
#include <cstddef>

namespace game {

namespace {

using boost::multiprecision::cpp_int;

constexpr std::size_t kDigits = 3;

int DigitCount(const cpp_int& n) {
    return static_cast<int>(n.str().size());
}

cpp_int Pow10(int n) {
    return boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(n));
}

} // namespace

std::string ShortAmount(const cpp_int& amount, Rounding rounding) {
    if (amount < 0) {
        // -1.5K rounded down is -1.6K: the magnitude goes the other way.
        const Rounding away = rounding == Rounding::Down ? Rounding::Up : Rounding::Down;
        return "-" + ShortAmount(-amount, away);
    }
    if (amount < 1000) return amount.str();
    // Keep the leading three digits: amount ≈ lead × 10^dropped.
    int dropped = DigitCount(amount) - static_cast<int>(kDigits);
    const cpp_int unit = Pow10(dropped);
    cpp_int lead = amount / unit;
    if (rounding == Rounding::Up && lead * unit != amount) ++lead;
    if (lead == Pow10(static_cast<int>(kDigits))) { // 999.5K rounded up is 1M
        lead /= 10;
        ++dropped;
    }
    const std::size_t last = BigNum::symbol.size() - 1;
    const std::size_t step = std::min(static_cast<std::size_t>(dropped + 2) / 3, last);
    // The digits of lead × 10^dropped, with the point put 3 × step places from the right.
    std::string digits = lead.str() + std::string(static_cast<std::size_t>(dropped), '0');
    const std::size_t point = digits.size() - 3 * step;
    const std::size_t shownAfterPoint = point < kDigits ? kDigits - point : 0;
    std::string fraction = digits.substr(point, shownAfterPoint);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return digits.substr(0, point) + (fraction.empty() ? "" : "." + fraction) + BigNum::symbol[step];
}

} // namespace game
