/*
 * Formats numbers for messages, through a default stream or by inserting commas.
 */
#include "engine/core/NumberText.h"

#include <sstream>

namespace eng {

std::string NumberText(double value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

std::string GroupedText(std::int64_t n) {
    std::string digits = std::to_string(n);
    const int first = digits[0] == '-' ? 1 : 0;
    // Working from the right keeps the positions still to come valid: -1234567 gets commas at 5,
    // then 2.
    for (int i = static_cast<int>(digits.size()) - 3; i > first; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

} // namespace eng
