// Rich text as the labels use it: colour tags <color=#RRGGBB> / <color=#RRGGBBAA> … </color>
// (nesting), and inline sprites <sprite index=N>, <sprite=N>, <sprite name="X"> (or name=X).
// Parsing turns a text into coloured runs and sprite placements; anything that is not one of
// these tags, or is malformed, stays in the text literally. Parsing never fails.
#pragma once

#include "engine/math/Math.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// A stretch of plain text in one colour.
struct TextRun {
    std::string text;
    Color color;
    size_t start = 0; ///< byte offset of the run in RichText::plain
    bool operator==(const TextRun&) const = default;
};

/// A sprite placed in the text; the renderer looks it up in the label's sprite sheet.
struct InlineSprite {
    std::int32_t index = -1; ///< sprite number, or -1 when named
    std::string name;        ///< sprite name, or empty when numbered
    Color color;             ///< the colour in effect where it stands (for tinting)
    size_t position = 0;     ///< byte offset in RichText::plain before which it stands
    bool operator==(const InlineSprite&) const = default;
};

struct RichText {
    std::string plain;                 ///< the text without tags
    std::vector<TextRun> runs;         ///< in order, none empty, neighbours differ in colour
    std::vector<InlineSprite> sprites; ///< in order
};

/// Parses `text`; text outside colour tags has `baseColor`.
RichText ParseRichText(std::string_view text, const Color& baseColor = Color(1.0f, 1.0f, 1.0f, 1.0f));

/// Parses a colour written as #RGB, #RGBA, #RRGGBB or #RRGGBBAA (the # required), or as one of
/// the names black, blue, green, orange, purple, red, white, yellow. Returns whether it was one.
bool ParseTagColor(std::string_view text, Color& out);

} // namespace eng
