#include "game/workshop/LabelText.h"

#include "engine/core/Object.h"
#include "engine/ui/TextLabel.h"

namespace game {

void SetLabelText(eng::ObjectRef& o, const std::string& text) {
    if (!o) return;
    if (auto* label = o->GetComponentInChildren<eng::TextLabel>(true))
        if (label->text() != text) label->SetText(text);
}

} // namespace game
