/*
 * Takes a snapshot of the scene as flat ground shapes, dropping world height. ReadLawnPlan takes
 * over the driven lanes, then ReadField adds the grass, turn markers and end markers, and
 * ReadMower the checkpoints, blades and mower. Both only read the scene and append to the same
 * plan. Extent later works from the stored plan alone, without the scene.
 */
#include "apps/common/LawnPlan.h"

#include "apps/common/SceneVolumes.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/lawn/GrassCtr.h"
#include "game/run/GameEndCheck.h"
#include "game/run/GameManager.h"
#include "game/run/GrassManager.h"
#include "game/run/PlayerCheckPoint.h"
#include "game/run/PlayerCtr.h"
#include "game/run/TurnTriggerCtr.h"

#include <cmath>
#include <utility>

namespace game {
namespace {

eng::Vec2 Ground(const eng::Vec3& p) {
    return eng::Vec2(p.x, p.z);
}

LawnPlan::Footprint FootprintOf(const VolumeBox& box) {
    LawnPlan::Footprint corners;
    const eng::Vec3 half = box.size * 0.5f;
    // The signs go round the box, so the corners join into an outline that doesn't cross itself. A
    // box of size x 4, z 2 gives (-2,-1), (2,-1), (2,1), (-2,1) about its centre, before toWorld
    // turns and moves them.
    for (const eng::Vec2 sign : {eng::Vec2(-1, -1), eng::Vec2(1, -1), eng::Vec2(1, 1), eng::Vec2(-1, 1)})
        corners.push_back(Ground(eng::TransformPoint(
            box.toWorld, box.center + eng::Vec3(half.x * sign.x, 0.0f, half.z * sign.y))));
    return corners;
}

void AddFootprints(const std::vector<VolumeBox>& boxes, std::vector<LawnPlan::Footprint>& out) {
    for (const VolumeBox& box : boxes)
        out.push_back(FootprintOf(box));
}

void ReadField(const eng::Scene& scene, LawnPlan& plan) {
    for (const GrassManager* grass : scene.FindObjectsOfType<GrassManager>()) {
        for (const GrassManager::WireBox& box : grass->GetOutline()) {
            const eng::Vec2 half = Ground(box.size) * 0.5f;
            plan.outlines.push_back({Ground(box.center) - half, Ground(box.center) + half});
        }
        // With several fields, the first positive spacing stays; later fields still add their
        // outlines and tufts.
        if (plan.tuftSpacing <= 0.0f) plan.tuftSpacing = grass->offset;
        for (const eng::Transform* child : grass->transform().children())
            if (const auto* tuft = child->object().GetComponent<GrassCtr>())
                plan.tufts.push_back({Ground(child->position()), tuft->cut()});
        // The field's own markers, the one waiting for its turn (inactive) too.
        for (const eng::Ref<TurnTriggerCtr>& turn : grass->triggerCtrs)
            if (turn)
                AddFootprints(AllBoxesOf(*turn),
                              turn->object().activeInHierarchy() ? plan.activeTurns : plan.idleTurns);
    }
    for (const GameEndCheck* end : scene.FindObjectsOfType<GameEndCheck>())
        AddFootprints(LiveBoxesOf(*end), plan.endMarkers);
}

void ReadMower(const eng::Scene& scene, LawnPlan& plan) {
    for (const PlayerCheckPoint* check : scene.FindObjectsOfType<PlayerCheckPoint>())
        AddFootprints(LiveBoxesOf(*check), plan.checkpoints);
    AddFootprints(BladeBoxes(scene), plan.blades);
    const PlayerCtr* mower = scene.FindObjectOfType<PlayerCtr>();
    // Checkpoints and blades are already in the plan here, so a scene without a mower keeps them
    // and leaves hasMower false.
    if (!mower) return;
    plan.hasMower = true;
    plan.mowerAt = Ground(mower->transform().position());
    const eng::Vec2 heading = Ground(mower->transform().forward());
    const float length = std::sqrt(heading.x * heading.x + heading.y * heading.y);
    // A mower facing almost straight up or down has no usable ground direction; the default
    // heading (0, 1) then stays, and nothing is divided by a length near zero.
    if (length > 1e-5f) plan.mowerHeading = heading / length;
    if (const GameManager* manager = scene.FindObjectOfType<GameManager>())
        plan.cutWidth = manager->weaponWidth();
}

// The first point replaces the zero rectangle, which would otherwise pull the origin into the
// extent. Points (3, 4) and (1, 6) give min (1, 4), max (3, 6).
void Grow(LawnPlan::Rect& r, bool& any, eng::Vec2 p) {
    r.min = any ? glm::min(r.min, p) : p;
    r.max = any ? glm::max(r.max, p) : p;
    any = true;
}

} // namespace

LawnPlan::Rect LawnPlan::Extent() const {
    Rect extent;
    bool any = false;
    for (const Rect& r : outlines) {
        Grow(extent, any, r.min);
        Grow(extent, any, r.max);
    }
    // Built outlines settle the extent by themselves, so lanes driven outside the field don't
    // widen it. With nothing to measure, the result is a zero rectangle at the origin.
    if (any) return extent;
    for (const Tuft& t : tufts)
        Grow(extent, any, t.at);
    for (const eng::Vec2& p : driven)
        Grow(extent, any, p);
    if (hasMower) Grow(extent, any, mowerAt);
    return extent;
}

LawnPlan ReadLawnPlan(const eng::Scene& scene, std::vector<eng::Vec2> driven) {
    LawnPlan plan;
    plan.driven = std::move(driven);
    ReadField(scene, plan);
    ReadMower(scene, plan);
    return plan;
}

} // namespace game
