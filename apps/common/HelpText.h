// The apps' help texts: sentences wrapped to the terminal's width under a heading column.
#pragma once

#include <cstddef>
#include <string>

namespace game {

/// `text` in lines of at most `width` characters, the first after `head`, the others indented
/// as far as `head` is long.
std::string Wrapped(const std::string& head, const std::string& text, std::size_t width = 96);

/// "  usage             text…": the text from column 22 (on the next line after a longer
/// usage), in lines of at most 100 characters.
std::string HelpEntry(const std::string& usage, const std::string& text);

} // namespace game
