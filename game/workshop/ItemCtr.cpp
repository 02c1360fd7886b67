/*
 * Resolves the holders of a part's flat art and 3D model, turning an unset reference into an error
 * that names the item holder's object.
 */
#include "game/workshop/ItemCtr.h"

#include "engine/core/Object.h"
#include "game/foundation/ExtentionFun.h"

#include <stdexcept>

namespace game {

// Goes through modelTransform(), so an unset `model` throws before anything is destroyed.
void ItemCtr::ClearModel() {
    ExtentionFun::ClearAllChild(modelTransform());
}

eng::Transform& ItemCtr::modelTransform() const {
    if (!model)
        throw std::runtime_error("model: the item holder " + object().name() + " has no flat-art holder");
    return model->transform();
}

eng::Transform& ItemCtr::model3DTransform() const {
    if (!model3D)
        throw std::runtime_error("model3D: the item holder " + object().name() + " has no 3D holder");
    return model3D->transform();
}

void ItemCtr::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "model", model);
    eng::Field(v, "model3D", model3D);
    eng::Field(v, "shadow", shadow);
}

} // namespace game
