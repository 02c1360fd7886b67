/*
 * Finds or builds the scene's turn-around tool, moves its markers and applies them to the lane
 * path. The other two functions start from TurnAroundTool(), so either may be the first call; a
 * tool already in the scene is returned as it stands. Moving a marker only places it, and the path
 * is laid again in ApplyTurnAround().
 */
#include "apps/common/TurnAroundTool.h"

#include "engine/core/Object.h"
#include "game/run/DoolTrackPathCtr.h"

#include <stdexcept>
#include <string>

namespace game {

Postion2Name& TurnAroundTool(eng::Scene& scene) {
    if (auto* tool = scene.FindObjectOfType<Postion2Name>()) return *tool;
    auto* builder = scene.FindObjectOfType<DoolTrackPathCtr>();
    if (!builder) throw std::invalid_argument("the scene has no lane path builder (DoolTrackPathCtr)");
    eng::Object& holder = scene.Create(kTurnAroundToolName, &builder->transform());
    // The first turn-around leaves from the far end of the first lane.
    if (builder->points.size() >= 4) holder.transform().SetLocalPosition(builder->points[3]);
    auto& tool = holder.AddComponent<Postion2Name>();
    tool.ctr = builder;
    // Markers are children of the holder, so an offset serves directly as a local position. Names
    // count from 1: index 0 is "Marker_1".
    for (std::size_t i = 0; i < builder->addPoints_Forward.size(); ++i) {
        eng::Object& marker = scene.Create("Marker_" + std::to_string(i + 1), &holder.transform());
        marker.transform().SetLocalPosition(builder->addPoints_Forward[i]);
        tool.ts.emplace_back(marker);
    }
    return tool;
}

void MoveTurnAroundMarker(eng::Scene& scene, std::size_t index, const eng::Vec3& offset) {
    Postion2Name& tool = TurnAroundTool(scene);
    // An index in range may still name an empty slot, which is refused too.
    if (index >= tool.ts.size() || !tool.ts[index])
        throw std::out_of_range("index: the turn-around has " + std::to_string(tool.ts.size()) +
                                " markers (counted from 0), not one numbered " + std::to_string(index));
    tool.ts[index]->transform().SetLocalPosition(offset);
}

std::vector<eng::Vec3> ApplyTurnAround(eng::Scene& scene) {
    Postion2Name& tool = TurnAroundTool(scene);
    std::vector<eng::Vec3> offsets = tool.RunApplayForward();
    tool.ctr->Refresh(); // the lane path laid again with the new turn-around
    return offsets;
}

} // namespace game
