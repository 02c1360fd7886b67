// The design-time tools that change the designer's data, as one table a tools panel lists and
// runs, and as the functions the simulator's script lines call: the bracket calibration, the
// lane path's turn-around, and writing what they changed back to the files under assets/.
#pragma once

#include "apps/common/GameSession.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct DesignerTool {
    const char* name; ///< as the panel, --help and the simulator's line name it
    const char* help; ///< what it does, one sentence
    /// Runs it on the session's scene; what it did, one line for the screen and the log. Throws
    /// (a std::exception with the reason, naming the file for a write) when it cannot.
    std::string (*run)(GameSession& session);
};

/// Every tool, in the order a panel lists them.
std::span<const DesignerTool> DesignerTools();
/// The tool named `name`, or nullptr.
const DesignerTool* FindDesignerTool(std::string_view name);

/// The bracket calibration: rows 1 to 4 of the cut-width table recomputed from row 0 and the arm
/// tips of the scene's bracket, which then shows the mower's bracket level again; the whole table.
/// Throws std::invalid_argument when the scene has no bracket.
std::vector<std::vector<float>> Calibrate(eng::Scene& scene);

} // namespace game
