/*
 * Looks up the words for a key and puts them on the text label of the same object.
 */
#include "game/data/TextKey.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/TextLabelBase.h"
#include "game/data/Words.h"

namespace game {

void TextKey::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "key", key);
}

void TextKey::Start() {
    Apply();
}

void TextKey::Apply() {
    auto* label = object().GetComponent<eng::TextLabelBase>();
    if (!label || key.empty()) return;
    // A label that already shows these words is left alone.
    if (std::string said = Text(key); label->text() != said) label->SetText(std::move(said));
}

} // namespace game
