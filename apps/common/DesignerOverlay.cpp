/*
 * Rebuilds the designer's drawing from the scene's present state on each call. DrawDesignerOverlay
 * empties the DebugDraw, then AddField, AddMower and AddCamera look up the game's components by
 * type and turn them into lines, boxes and labels in the world. The legend comes last, as screen
 * text. Shapes and legend take their colours from the same constants, so a new kind of shape needs
 * its colour in OverlayLegend as well.
 */
#include "apps/common/DesignerOverlay.h"

#include "apps/common/DesignerColours.h"
#include "apps/common/SceneVolumes.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/path/SmoothPath.h"
#include "game/run/CustomLockCameraY.h"
#include "game/run/DoolTrackPathCtr.h"
#include "game/run/GameEndCheck.h"
#include "game/run/GameManager.h"
#include "game/run/GrassManager.h"
#include "game/run/PlayerCheckPoint.h"
#include "game/run/PlayerCtr.h"
#include "game/run/Postion2Name.h"
#include "game/run/TurnTriggerCtr.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace game {
namespace {

using namespace designer_colour;

// Steps along a path for drawing it (world units): smooth at a lawn's scale, few lines.
constexpr float kPathStep = 0.25f;
constexpr float kWaypointSize = 0.3f;
constexpr float kLabelHeight = 0.3f;
// The legend's first line and its line step, as parts of the screen's height.
constexpr float kLegendTop = 0.52f;
// With twelve entries the last line stands at 0.52 - 11 * 0.0155 = 0.3495 of the height; more
// entries bring it closer to the workshop.
constexpr float kLegendLine = 0.0155f;

std::string Fixed(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// Centre and size are in the box's own frame; its matrix goes along so that a turned volume is
// drawn turned.
void AddBoxes(const std::vector<VolumeBox>& boxes, const eng::Color& color, eng::DebugDraw& out) {
    for (const VolumeBox& box : boxes)
        out.AddWireBox(box.center, box.size, color, box.toWorld);
}

void AddPathCurve(const eng::SmoothPath& path, const eng::Color& color, eng::DebugDraw& out) {
    const float length = path.PathLength();
    // Written as a negation so that a NaN length is turned away too, before it reaches the cast to
    // int.
    if (!(length > 0.0f)) return;
    // A path of 10 units gets 40 lines and one of 0.1 still gets one. Past 5000 units the cap
    // holds the count at 20000 and the steps grow longer instead.
    const int steps = std::clamp(static_cast<int>(length / kPathStep), 1, 20000);
    eng::Vec3 from = path.WorldPositionAtDistance(0.0f);
    for (int i = 1; i <= steps; ++i) {
        // Each distance is taken from the whole length, not added up step by step, so rounding
        // does not build up and the last point falls at the path's end.
        const eng::Vec3 to =
            path.WorldPositionAtDistance(length * static_cast<float>(i) / static_cast<float>(steps));
        out.AddLine(from, to, color);
        from = to;
    }
}

void AddWaypoints(const eng::SmoothPath& path, const eng::Color& color, eng::DebugDraw& out) {
    // Waypoints are stored in the path's local frame. The w of 1 below makes the matrix apply its
    // translation as well as its rotation and scale.
    const eng::Mat4 toWorld = path.transform().localToWorldMatrix();
    for (const eng::PathWaypoint& w : path.waypoints)
        out.AddWireBox(eng::Vec3(toWorld * eng::Vec4(w.position, 1.0f)), eng::Vec3(kWaypointSize), color);
}

void AddField(const eng::Scene& scene, eng::DebugDraw& out) {
    for (const GrassManager* grass : scene.FindObjectsOfType<GrassManager>())
        for (const GrassManager::WireBox& box : grass->GetOutline())
            out.AddWireBox(box.center, box.size, kOutline);
    for (const DoolTrackPathCtr* lanes : scene.FindObjectsOfType<DoolTrackPathCtr>()) {
        // A lane controller may have no path set; the others are still drawn.
        if (!lanes->path) continue;
        AddPathCurve(*lanes->path, kLanePath, out);
        AddWaypoints(*lanes->path, kWaypoint, out);
    }
    // The turn-around tool's markers, numbered as the tool takes them.
    for (const Postion2Name* tool : scene.FindObjectsOfType<Postion2Name>())
        for (std::size_t i = 0; i < tool->ts.size(); ++i) {
            // An empty entry is skipped but keeps its number: with the second of three gone, the
            // labels read 1 and 3, still matching the tool's list.
            if (!tool->ts[i]) continue;
            const eng::Vec3 at = tool->ts[i]->transform().position();
            out.AddWireBox(at, eng::Vec3(kWaypointSize), kTurnAroundMarker);
            out.AddLabel(at + eng::Vec3(0.0f, 0.5f, 0.0f), std::to_string(i + 1), kTurnAroundMarker,
                         kLabelHeight);
        }
    for (const TurnTriggerCtr* turn : scene.FindObjectsOfType<TurnTriggerCtr>()) {
        // The state in the hierarchy counts, so a marker under a switched-off parent is shown as
        // idle.
        const bool active = turn->object().activeInHierarchy();
        AddBoxes(LiveBoxesOf(*turn), active ? kActiveTurn : kIdleTurn, out);
        out.AddLabel(turn->transform().position() + eng::Vec3(0.0f, 1.0f, 0.0f),
                     (active ? "turn (active) " : "turn ") + Fixed(turn->weaponWidth),
                     active ? kActiveTurn : kIdleTurn, kLabelHeight);
    }
    for (const GameEndCheck* end : scene.FindObjectsOfType<GameEndCheck>())
        AddBoxes(LiveBoxesOf(*end), kEndMarker, out);
}

void AddMower(const eng::Scene& scene, eng::DebugDraw& out) {
    for (const PlayerCtr* mower : scene.FindObjectsOfType<PlayerCtr>())
        if (mower->turnPath) AddPathCurve(*mower->turnPath, kTurnPath, out);
    for (const PlayerCheckPoint* check : scene.FindObjectsOfType<PlayerCheckPoint>())
        AddBoxes(LiveBoxesOf(*check), kCheckpoint, out);
    AddBoxes(BladeBoxes(scene), kBlade, out);
    const GameManager* manager = scene.FindObjectOfType<GameManager>();
    const PlayerCtr* mower = scene.FindObjectOfType<PlayerCtr>();
    // The cut width needs both the manager, for its value, and a mower, for its place. Without
    // either only this part is left out; the shapes above are already added.
    if (!manager || !mower) return;
    // The cut width across the mower, square to its lanes.
    const float width = manager->weaponWidth();
    // Lifted 0.1 above the mower's origin. Half the width goes to each side along the world's x
    // axis: at x = 3 a width of 1.2 runs from 2.4 to 3.6, however the mower is turned.
    const eng::Vec3 at = mower->transform().position() + eng::Vec3(0.0f, 0.1f, 0.0f);
    out.AddLine(at - eng::Vec3(width * 0.5f, 0.0f, 0.0f), at + eng::Vec3(width * 0.5f, 0.0f, 0.0f),
                kCutWidth);
    out.AddLabel(at + eng::Vec3(0.0f, 1.5f, 0.0f), "cut " + Fixed(width), kCutWidth, kLabelHeight);
}

void AddCamera(const eng::Scene& scene, eng::DebugDraw& out) {
    for (const CustomLockCameraY* lock : scene.FindObjectsOfType<CustomLockCameraY>()) {
        const eng::Vec3 camera = lock->transform().position();
        // The camera's own x and z with the locked height as y, so the upright line from y = 0
        // shows the lock's value even while the camera stands at another height.
        const eng::Vec3 top(camera.x, lock->m_YPosition, camera.z);
        out.AddLine(eng::Vec3(camera.x, 0.0f, camera.z), top, kCameraHeight);
        // No height, so the box is a flat square that marks the level.
        out.AddWireBox(top, eng::Vec3(1.0f, 0.0f, 1.0f), kCameraHeight);
        out.AddLabel(top + eng::Vec3(0.0f, 0.5f, 0.0f), "camera y " + Fixed(lock->m_YPosition), kCameraHeight,
                     kLabelHeight);
    }
}

} // namespace

const std::vector<OverlayColour>& OverlayLegend() {
    // Built on the first call and kept, so the returned reference stays valid. The names are views
    // of string literals and need no owner.
    static const std::vector<OverlayColour> legend{
        {"grass outline", kOutline},   {"lane path", kLanePath},
        {"lane waypoints", kWaypoint}, {"turn-around markers", kTurnAroundMarker},
        {"turn path", kTurnPath},      {"active turn marker", kActiveTurn},
        {"turn marker", kIdleTurn},    {"end marker", kEndMarker},
        {"checkpoint", kCheckpoint},   {"blade volume", kBlade},
        {"cut width", kCutWidth},      {"camera height", kCameraHeight},
    };
    return legend;
}

void DrawDesignerOverlay(const eng::Scene& scene, float areaHeight, eng::DebugDraw& out) {
    // Must come before the Add calls: without it the shapes of each earlier call would stay and
    // pile up.
    out.Clear();
    AddField(scene, out);
    AddMower(scene, out);
    AddCamera(scene, out);
    // One line per colour, from just under the level strip down towards the workshop's top.
    const float line = areaHeight * kLegendLine;
    // The left margin equals one line's height. Screen y grows upwards, so the loop subtracts: for
    // an area 1000 pixels tall the lines start at 520, 504.5, 489 and so on, with text 0.85 of a
    // line high to leave a gap.
    eng::Vec2 at(line, areaHeight * kLegendTop);
    for (const OverlayColour& c : OverlayLegend()) {
        out.AddScreenLabel(at, std::string(c.name), c.color, line * 0.85f);
        at.y -= line;
    }
}

} // namespace game
