// Plain text broken into lines that fit a width: at spaces where it can, inside a word that is
// wider than a line by itself (a long path, say), never inside a UTF-8 character. The text's own
// line breaks are kept. Widths come from the caller, so any font (or a test's rule) measures.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Width of one line of text, in the caller's units.
using LineWidth = std::function<float(std::string_view line)>;

/// `text` as lines no wider than `maxWidth` by `width` (a line holds at least one character,
/// however narrow the width). At most `maxLines` (at least 1): when the text needs more, the
/// last line kept ends in "..." and the rest is left out, read no further than it takes to know.
std::vector<std::string> WrapText(std::string_view text, float maxWidth, size_t maxLines,
                                  const LineWidth& width);

} // namespace eng
