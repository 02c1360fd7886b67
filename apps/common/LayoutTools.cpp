/*
 * Applies layout edits to a scene object through a LayOutTool component on it. Each edit gets the
 * tool from LayoutToolOn, and naming and wrapping first ask RenameRefusal, so a refused edit
 * throws before the target gains a component.
 */
#include "apps/common/LayoutTools.h"

#include "apps/common/SceneFilePath.h"
#include "engine/core/Transform.h"
#include "game/workshop/ItemPanelCtr.h"

#include <stdexcept>

namespace game {

namespace {

void RequireRenamable(const eng::Object& target) {
    const std::string refusal = RenameRefusal(target);
    if (!refusal.empty()) throw std::invalid_argument(refusal);
}

} // namespace

// Reuses a tool already on the target, so repeated edits don't pile up components.
LayOutTool& LayoutToolOn(eng::Object& target) {
    if (auto* tool = target.GetComponent<LayOutTool>()) return *tool;
    return target.AddComponent<LayOutTool>();
}

void LayoutPlace(eng::Object& target, std::int32_t columns, std::int32_t rows, eng::Vec2 spacing) {
    // Checked first, so a bad grid leaves the target and its tool untouched.
    if (columns < 1 || rows < 1)
        throw std::invalid_argument("columns, rows: a grid has at least one of each, got " +
                                    std::to_string(columns) + " by " + std::to_string(rows));
    LayOutTool& tool = LayoutToolOn(target);
    tool.v2 = {columns, rows};
    tool.space = spacing;
    // Comes last, once the tool holds both the new grid and its spacing.
    tool.Applay();
}

// Searches below each direct child and names the first that blocks the edit; an empty string means
// it may go ahead.
std::string RenameRefusal(const eng::Object& target) {
    for (const eng::Transform* child : target.transform().children())
        if (child->object().GetComponentInChildren<ItemPanelCtr>(true))
            return ScenePathOf(child->object()) +
                   " is or holds a workshop slot: renaming or wrapping it would change the paths and the "
                   "slot order saved games rely on, so only its position may change";
    return "";
}

void LayoutName(eng::Object& target, std::string_view name) {
    RequireRenamable(target);
    LayoutToolOn(target).SetName(name);
}

void LayoutWrap(eng::Object& target) {
    RequireRenamable(target);
    LayoutToolOn(target).SetParetn();
}

void LayoutScale(eng::Object& target, float s) {
    LayoutToolOn(target).SetScale(s);
}

} // namespace game
