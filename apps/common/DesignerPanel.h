// The designer view's keys, one table: each entry's key, what it is called on screen and in the
// desktop game's --help, and what it does. The tools among them run the game's own design-time
// tools on the running scene (the bracket calibration, the turn-around, the slot fills, the
// layout tool on the picked object).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace game {

class DesignerView;

struct PanelAction {
    int key;             ///< the window's key code (an upper-case letter, a digit, punctuation)
    const char* keyName; ///< how the key is written ("Space", "C", "[")
    const char* label;   ///< what it does, in a few words (the panel on screen)
    const char* help;    ///< what it does, for --help
    bool whileHidden;    ///< also taken while the view is hidden (showing it)
    bool tool;           ///< one of the design-time tools (listed over the workshop), else a key of the view
    /// Runs the action; what it answers is shown under the panel (empty: nothing new to say).
    std::function<std::string(DesignerView&)> run;
};

/// Every key of the view, in the order the panel lists them.
const std::vector<PanelAction>& DesignerPanel();

/// The keys as help text, one "  KEY  help" line each.
std::string DesignerPanelHelp();

} // namespace game
