#include "game/workshop/Trashcan.h"

#include "engine/core/Object.h"
#include "game/foundation/ExtentionFun.h"

namespace game {

void Trashcan::SetState(bool b) {
    if (icon1) icon1->SetActive(!b);
    if (icon2) icon2->SetActive(b);
}

void Trashcan::PlayCount(std::int32_t count) {
    if (!_countText) return;
    // Switching the container off and on restarts whatever it plays when it appears.
    if (eng::Transform* container = _countText->transform().parent()) {
        container->object().SetActive(false);
        container->object().SetActive(true);
    }
    _countText->SetText(ExtentionFun::FormatEx("${0}", count));
}

void Trashcan::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "_countText", _countText);
    eng::Field(v, "icon1", icon1);
    eng::Field(v, "icon2", icon2);
}

} // namespace game
