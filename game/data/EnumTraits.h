// Member lists of the game's enumerations, so code can walk every member in order and turn a
// member into its name (settings keys, log lines, configuration files name members this way).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

/// Specialised next to each enumeration: `members` in ascending order of value and `names` beside them.
template <typename E> struct EnumTraits;

/// Whether `e` is one of the declared members of E.
template <typename E> constexpr bool IsDefined(E e) {
    for (E m : EnumTraits<E>::members)
        if (m == e) return true;
    return false;
}

/// The member name of `e`; the decimal value for an undeclared one.
template <typename E> std::string EnumName(E e) {
    const auto& members = EnumTraits<E>::members;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i] == e) return std::string(EnumTraits<E>::names[i]);
    return std::to_string(static_cast<std::underlying_type_t<E>>(e));
}

} // namespace game
