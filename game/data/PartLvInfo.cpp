/*
 * Turns a level into label text through a reference that may be empty, and fetches the scene's
 * main camera once on start.
 */
#include "game/data/PartLvInfo.h"

#include "engine/camera/CameraRegistry.h"

#include <string>

namespace game {

void PartLvInfo::ApplayLv(std::int32_t i) {
    if (eng::TextLabel3D* label = text.Get()) label->SetText(std::to_string(i));
}

void PartLvInfo::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "text", text);
    eng::Field(v, "offset", offset);
}

void PartLvInfo::Start() {
    _camera = eng::CameraRegistry::Main(scene());
}

} // namespace game
