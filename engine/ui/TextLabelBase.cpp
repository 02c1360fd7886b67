/*
 * Holds a label's text and parses it lazily: setters and loaders only change fields, and Parsed
 * compares them with the inputs of its last result.
 */
#include "engine/ui/TextLabelBase.h"

namespace eng {

const std::vector<std::string_view>& EnumNames(TextAlignment) {
    static const std::vector<std::string_view> names{"left", "center", "right"};
    return names;
}
const std::vector<std::string_view>& EnumNames(TextVerticalAlignment) {
    static const std::vector<std::string_view> names{"top", "middle", "bottom"};
    return names;
}

void TextLabelBase::SetText(std::string text) {
    // Setting the same text again leaves the version alone, so a renderer sees no change.
    if (text == _text) return;
    _text = std::move(text);
    ++_textVersion;
}

const RichText& TextLabelBase::Parsed() const {
    // The flag forces the first parse, when the remembered inputs are only defaults.
    if (_parsedValid && _parsedText == _text && _parsedColor == color && _parsedRich == richText)
        return _parsed;
    if (richText) {
        _parsed = ParseRichText(_text, color);
    } else {
        _parsed = RichText{};
        _parsed.plain = _text;
        // Empty text gets no run, which keeps the rule that no run is empty.
        if (!_text.empty()) _parsed.runs.push_back(TextRun{_text, color, 0});
    }
    // The inputs are stored after parsing, so they describe the result now held.
    _parsedText = _text;
    _parsedColor = color;
    _parsedRich = richText;
    _parsedValid = true;
    return _parsed;
}

void TextLabelBase::Fields(FieldVisitor& v) {
    Field(v, "text", _text);
    Field(v, "fontSize", fontSize);
    Field(v, "color", color);
    Field(v, "alignment", alignment);
    Field(v, "verticalAlignment", verticalAlignment);
    Field(v, "richText", richText);
    Field(v, "font", font);
    Field(v, "spriteSheet", spriteSheet);
    Field(v, "outlineWidth", outlineWidth);
    Field(v, "outlineColor", outlineColor);
    Field(v, "maxWidth", maxWidth);
}

} // namespace eng
