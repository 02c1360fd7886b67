/*
 * Gives the design-time tools one table of names, help texts and functions, which the view's keys
 * and the simulator's lines search by name. Each function works on the session's running scene and
 * returns one line saying what it did. Calibrate and apply-forward change only values in the
 * running game; write-back puts them in the files, so it has to run after them.
 */
#include "apps/common/DesignerTools.h"

#include "apps/common/TurnAroundTool.h"
#include "apps/common/WriteBack.h"
#include "engine/core/Log.h"
#include "game/data/DataManager.h"
#include "game/mower/ZhiJiaCtr.h"

#include <stdexcept>

namespace game {

namespace {

std::string CalibrateLine(GameSession& session) {
    const auto table = Calibrate(session.runtime().scene());
    // Row 0 is the base and is not recomputed, so a table of five rows reports 1 to 4.
    return "calibrate: the cut-width table's rows 1 to " + std::to_string(table.size() - 1) +
           " recomputed from the arm tips (write-back puts them in GameConfig.json)";
}

std::string ApplyForwardLine(GameSession& session) {
    const auto offsets = ApplyTurnAround(session.runtime().scene());
    return "apply-forward: the lane path laid again with " + std::to_string(offsets.size()) +
           " turn-around offsets (write-back puts them in the scene file)";
}

std::string WriteBackLine(GameSession& session) {
    const auto written =
        WriteBack(session.runtime().scene(), session.engine().assets(), session.options().scene);
    // Nothing written is a normal result and not an error, as when write-back runs twice in a row.
    if (written.empty()) return "write-back: every file already holds the game's values; nothing written";
    std::string line = "write-back:";
    for (const WrittenFile& f : written)
        line += " " + f.file + " (" + std::to_string(f.values) + " values)";
    eng::Log::Info(line);
    return line;
}

// A constant with static lifetime, so the pointers and the span handed out below stay valid for
// the whole run.
constexpr DesignerTool kTools[] = {
    {"calibrate",
     "the bracket calibration: recompute the cut-width table's rows 1 to 4 from row 0 and the bracket's arm "
     "tips",
     CalibrateLine},
    {"apply-forward",
     "the turn-around tool: copy the turn-around markers' positions into the lane path and lay it again",
     ApplyForwardLine},
    {"write-back",
     "write what the tools changed (the cut-width table, the turn-around, the layout tool's positions) to "
     "the files under assets/, keeping their layout; a file changed on disk since it was read is not "
     "overwritten",
     WriteBackLine},
};

} // namespace

std::span<const DesignerTool> DesignerTools() {
    return kTools;
}

const DesignerTool* FindDesignerTool(std::string_view name) {
    // The match is exact, case included: "Calibrate" finds nothing.
    for (const DesignerTool& tool : kTools)
        if (name == tool.name) return &tool;
    return nullptr;
}

std::vector<std::vector<float>> Calibrate(eng::Scene& scene) {
    auto* bracket = scene.FindObjectOfType<ZhiJiaCtr>();
    if (!bracket) throw std::invalid_argument("the scene has no bracket (ZhiJiaCtr) to calibrate");
    auto table = bracket->RunSetConfig();
    // Runs after the recomputation, so the bracket goes back to the stored level. Without a
    // DataManager there is no level to show and this step is skipped; the table is returned all
    // the same.
    if (DataManager* store = DataManager::Instance()) bracket->Refresh(store->zhiJiaLv.value());
    return table;
}

} // namespace game
