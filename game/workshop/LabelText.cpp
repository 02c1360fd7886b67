/*
 * Updates label text and counts the characters of UTF-8 strings.
 */
#include "game/workshop/LabelText.h"

#include "engine/core/Object.h"
#include "engine/ui/TextLabel.h"

namespace game {

void SetLabelText(eng::ObjectRef& o, const std::string& text) {
    if (!o) return;
    // Hidden labels are found too.
    if (auto* label = o->GetComponentInChildren<eng::TextLabel>(true))
        if (label->text() != text) label->SetText(text);
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t n = 0;
    // Continuation bytes (10xxxxxx) are skipped, so "é", bytes C3 A9, counts once.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace game
