// How much larger than designed every label is drawn: one factor for the whole runtime (a
// player's "large text"), applied where labels are laid out, so labels made later follow it too.
// Code that sizes a box round a label's words reads the font size as drawn.
#pragma once

namespace eng {

class Runtime;
class TextLabelBase;

/// The runtime's factor; reached through TextScaleOf and SetTextScale.
struct TextScale {
    float factor = 1.0f;
};

/// The factor `runtime` draws labels at (1 when none was set).
float TextScaleOf(const Runtime& runtime);
/// Sets it; a factor that is not a positive finite number is taken as 1.
void SetTextScale(Runtime& runtime, float factor);
/// `label`'s font size as its runtime draws it: its fontSize times the runtime's factor (its
/// fontSize alone outside a running runtime).
float ShownFontSize(const TextLabelBase& label);

} // namespace eng
