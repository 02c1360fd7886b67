/*
 * Keeps one text factor per runtime and applies it when a font size is read, leaving each label's
 * fontSize unchanged.
 */
#include "engine/ui/TextScale.h"

#include "engine/core/Runtime.h"
#include "engine/ui/TextLabelBase.h"

#include <cmath>

namespace eng {

float TextScaleOf(const Runtime& runtime) {
    const TextScale* scale = runtime.FindOwned<TextScale>();
    return scale ? scale->factor : 1.0f;
}

void SetTextScale(Runtime& runtime, float factor) {
    // Zero, negative, infinite and NaN factors all become 1.
    runtime.Owned<TextScale>().factor = std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

float ShownFontSize(const TextLabelBase& label) {
    const Runtime* runtime = Runtime::Current();
    return label.fontSize * (runtime ? TextScaleOf(*runtime) : 1.0f);
}

} // namespace eng
