// Currencies. Only Money is earned and spent in play; each member's name is its settings key.
#pragma once

#include "game/data/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

/// A currency.
enum class TokenType : std::int32_t { None = 0, Money = 1, Diamond = 2 };

template <> struct EnumTraits<TokenType> {
    static constexpr std::array<TokenType, 3> members{TokenType::None, TokenType::Money, TokenType::Diamond};
    static constexpr std::array<std::string_view, 3> names{"None", "Money", "Diamond"};
};

/// Member names by value, so scene and configuration files can name members.
inline const std::vector<std::string_view>& EnumNames(TokenType) {
    static const std::vector<std::string_view> names{EnumTraits<TokenType>::names.begin(),
                                                     EnumTraits<TokenType>::names.end()};
    return names;
}

} // namespace game
