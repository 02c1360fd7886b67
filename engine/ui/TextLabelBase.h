// What interface labels and world-space labels share: the (rich) text, its size, colour and
// alignment, and the parsed runs and sprites the text renderer draws. Sprite names are looked up
// in `spriteSheet` by the renderer.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/RichText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class TextAlignment : std::int32_t { Left, Center, Right };
const std::vector<std::string_view>& EnumNames(TextAlignment);

enum class TextVerticalAlignment : std::int32_t { Top, Middle, Bottom };
const std::vector<std::string_view>& EnumNames(TextVerticalAlignment);

class TextLabelBase : public Behaviour {
public:
    float fontSize = 36.0f; ///< interface labels: pixels of the reference screen; 3D: world units × 10
    Color color{1.0f, 1.0f, 1.0f, 1.0f}; ///< colour of text outside colour tags
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
    bool richText = true;    ///< when false, tags are shown as written
    std::string font;        ///< font asset name (empty: the default font)
    std::string spriteSheet; ///< sprite sheet asset name for inline sprites (empty: the default)
    /// A rim round every letter, in the units of `fontSize`; 0 draws none. It is drawn under all
    /// the letters of the label, so it never cuts into a neighbouring letter.
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f}; ///< its alpha is multiplied with the letter's
    /// The widest the text may be drawn, in the label's own units (an interface label's: pixels of
    /// the reference screen); a wider text is drawn smaller as a whole, so it stays inside its
    /// button in every language and at every text scale. 0: as wide as it comes.
    float maxWidth = 0.0f;

    const std::string& text() const { return _text; }
    void SetText(std::string text);

    /// The text split into runs and sprites (parsed again only after a change of the text,
    /// `color` or `richText`).
    const RichText& Parsed() const;

    /// Rises by one with every SetText, so a renderer can skip unchanged labels.
    std::uint64_t textVersion() const { return _textVersion; }

    void Fields(FieldVisitor& v) override;

private:
    std::string _text;
    std::uint64_t _textVersion = 0;
    // The cache remembers its inputs: loaders and copies write the fields directly.
    mutable RichText _parsed;
    mutable std::string _parsedText;
    mutable Color _parsedColor;
    mutable bool _parsedRich = true;
    mutable bool _parsedValid = false;
};

} // namespace eng
