// A token of the designer's input inside an error message: quoted, and cut short when it is long,
// so a stray megabyte on a line does not fill the terminal.
#pragma once

#include <string>
#include <string_view>

namespace game {

/// The longest part of a token an error shows.
inline constexpr std::size_t kQuotedMax = 80;

/// `text` in single quotes; a longer one is cut to its first 80 bytes (whole characters), with "..."
/// and its length.
inline std::string Quote(std::string_view text) {
    if (text.size() <= kQuotedMax) return "'" + std::string(text) + "'";
    std::size_t cut = kQuotedMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    return "'" + std::string(text.substr(0, cut)) + "...' (" + std::to_string(text.size()) + " characters)";
}

} // namespace game
