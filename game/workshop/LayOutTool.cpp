/*
 * Works through the direct children of its own object, whose order in the list decides their grid
 * cells, labels and names. Labels count from 0, names from 1.
 */
#include "game/workshop/LayOutTool.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel3D.h"
#include "game/foundation/ExtentionFun.h"

#include <string>
#include <vector>

namespace game {

void LayOutTool::Applay() {
    const eng::Transform::ChildList& children = transform().children();
    std::size_t k = 0;
    // With v2 = (5, 5), child 7 lands in row 1, column 2; children from index 25 on keep their
    // position and label.
    for (std::int32_t r = 0; r < v2.y && k < children.size(); ++r) {
        for (std::int32_t c = 0; c < v2.x && k < children.size(); ++c, ++k) {
            eng::Transform& child = *children[k];
            child.SetLocalPosition(
                eng::Vec3(space.x * static_cast<float>(c), 0.0f, -space.y * static_cast<float>(r)));
            if (auto* label = child.object().GetComponentInChildren<eng::TextLabel3D>())
                label->SetText(std::to_string(k));
        }
    }
}

void LayOutTool::SetName(std::string_view n) {
    const eng::Transform::ChildList& children = transform().children();
    for (std::size_t k = 0; k < children.size(); ++k)
        children[k]->object().SetName(std::string(n) + "_" + std::to_string(k + 1));
}

void LayOutTool::SetParetn() {
    // A copy, because creating a wrapper and moving a child into it both change the live list
    // during the loop.
    const eng::Transform::ChildList children = transform().children();
    for (eng::Transform* child : children) {
        eng::Object& wrapper = scene().Create(child->object().name(), &transform());
        child->SetParent(&wrapper.transform(), true);
        ExtentionFun::Reset(wrapper.transform());
        ExtentionFun::Reset(*child);
        Applay();
    }
}

void LayOutTool::SetScale(float s) {
    // After SetParetn() this first child is the wrapped object, so the wrapper's own scale stays
    // untouched.
    for (eng::Transform* child : transform().children())
        if (child->childCount() > 0) child->GetChild(0).SetLocalScale(eng::Vec3(s));
}

void LayOutTool::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "v2", v2);
    eng::Field(v, "space", space);
}

} // namespace game
