/*
 * Holds the designer view's keys as one table, built on first use, which serves key presses, the
 * list on screen and the help text alike. DesignerView::Key finds the entry for a key and calls
 * its function with the view; the returned text becomes the status line. An action that cannot go
 * on throws, and Key shows the reason there, so the helpers here check their needs and throw
 * instead of returning errors. Actions on an object share the view's picked object, which a click,
 * U or M sets.
 */
#include "apps/common/DesignerPanel.h"

#include "apps/common/DesignerTools.h"
#include "apps/common/DesignerView.h"
#include "apps/common/GameSession.h"
#include "apps/common/LayoutTools.h"
#include "apps/common/TurnAroundTool.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/KeyCodes.h"
#include "game/data/PartType.h"
#include "game/run/GameManager.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/MergeManager.h"

#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace game {

namespace {

constexpr double kScaleStep = 2.0;    // each faster or slower key doubles or halves the time scale
constexpr float kLayoutScale = 1.25f; // each layout scale key grows or shrinks by this factor
constexpr float kNudge = 0.1f;        // world units an arrow key moves the inspected object

eng::Scene& SceneOf(DesignerView& view) {
    return view.session().runtime().scene();
}

// Looked up in the scene at each press and never kept, so no action holds a reference from an
// earlier one.
MergeManager& Merge(DesignerView& view) {
    auto* merge = SceneOf(view).FindObjectOfType<MergeManager>();
    if (!merge) throw std::runtime_error("the scene has no MergeManager");
    return *merge;
}

std::string Fixed(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// A tool of DesignerTools.h on a key: the same function the simulator's line runs.
PanelAction ToolKey(int key, const char* keyName, const char* label, const char* toolName) {
    // Resolved while the table is built, so a name that DesignerTools.cpp does not list fails at
    // the panel's first use and not at the key press.
    const DesignerTool* tool = FindDesignerTool(toolName);
    if (!tool) throw std::logic_error(std::string("toolName: no designer tool ") + toolName);
    // Only the function pointer is captured, and the help text is a literal of the tools' table,
    // so the entry depends on nothing local.
    return {key, keyName, label, tool->help, false, true, [run = tool->run](DesignerView& v) {
                return run(v.session());
            }};
}

std::size_t WorkshopRows() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->inputPanel) return 0;
    // Five slots make a row and the division drops the rest: 12 slots count as 2 rows. Zero also
    // stands for a missing manager or panel, so callers must test it before dividing by it.
    return gm->inputPanel->GetComponentsInChildren<ItemPanelCtr>(true).size() / 5;
}

std::string FillAll(DesignerView& view, std::int32_t lv) {
    Merge(view).ShowAllMergeItem(lv);
    return "filled the slots with every part at levels 1 to " + std::to_string(lv);
}

std::string FillRow(DesignerView& view) {
    MergeManager& merge = Merge(view);
    const std::size_t rows = WorkshopRows();
    // Must stay ahead of the counter and the modulo below: it prevents a division by zero, and a
    // press that fills nothing does not use up a turn.
    if (rows == 0) return "fill a row: the workshop has no full row of five slots";
    // Each press fills the next row with the next part type.
    const std::size_t n = view.nextFill()++;
    // Row and type step from the same counter, which the view keeps between presses. With 3 rows,
    // press 0 fills row 0 with type 1, press 3 row 0 with type 4, and press 5 row 2 with type 1.
    // Types run from 1 to 5; 0 is never used.
    const std::int32_t row = static_cast<std::int32_t>(n % rows);
    const auto type = static_cast<PartType>(1 + n % 5);
    merge.ShowLineMergeItem(row, type);
    // The enum's number is the index into its names, so the names must stay in the order of the
    // values.
    return "filled row " + std::to_string(row) + " with " +
           std::string(EnumTraits<PartType>::names[static_cast<std::size_t>(type)]) + " levels 0 to 4";
}

// The one check for actions that need a picked object; they call it first, so a press with nothing
// picked changes nothing.
eng::Object& Picked(DesignerView& view) {
    eng::Object* picked = view.picked();
    if (!picked) throw std::runtime_error("click an object first (U goes to its parent)");
    return *picked;
}

// Moves the inspected object by `by` in its parent's frame.
std::string Nudge(DesignerView& view, const eng::Vec3& by) {
    eng::Object& picked = Picked(view);
    eng::Transform& t = picked.transform();
    // The step is in the parent's units: under a parent scaled by 2, 0.1 here is 0.2 in the world.
    // The answer reads the position back after the move.
    t.SetLocalPosition(t.localPosition() + by);
    const eng::Vec3 p = t.localPosition();
    return picked.name() + " at (" + Fixed(p.x) + ", " + Fixed(p.y) + ", " + Fixed(p.z) + ")";
}

// The turn-around's markers carry nothing drawn, so no click finds them: each press inspects the
// next one (the markers are made from the lane path's offsets when the scene has none).
std::string NextMarker(DesignerView& view) {
    Postion2Name& tool = TurnAroundTool(SceneOf(view));
    if (tool.ts.empty()) return "turn-around: the tool has no markers";
    // The view's selection is the only memory of where the round stands. If the picked object is
    // no marker, the round starts at the first; with 4 markers, the third leads to the fourth and
    // the fourth back to the first.
    std::size_t next = 0;
    for (std::size_t i = 0; i < tool.ts.size(); ++i)
        if (tool.ts[i] && tool.ts[i].Get() == view.picked()) next = (i + 1) % tool.ts.size();
    if (!tool.ts[next]) return "turn-around: marker " + std::to_string(next + 1) + " is gone";
    view.Select(tool.ts[next].Get());
    return "turn-around marker " + std::to_string(next + 1) + " of " + std::to_string(tool.ts.size()) +
           ": the arrows move it, T applies";
}

std::string LayoutScaleBy(DesignerView& view, float factor) {
    eng::Object& picked = Picked(view);
    const eng::Transform& t = picked.transform();
    // The scale now: that of the first child that has a first child (a child without one, as a
    // backdrop, is left as it is by the tool and says nothing of the step reached).
    float now = 1.0f;
    for (const eng::Transform* child : t.children())
        if (child->childCount() > 0) {
            // The x scale stands for all three axes, and one child stands for all of them. When no
            // child qualifies, the scale counts as 1.
            now = child->GetChild(0).localScale().x;
            break;
        }
    // The tool gets the scale to reach, not the factor. From 1.00, scaling up gives 1.25 and then
    // 1.56; scaling down from there gives 1.25 again.
    LayoutScale(picked, now * factor);
    return "layout: the children's first children scaled to " + Fixed(now * factor);
}

std::string Children(const eng::Object& o) {
    return std::to_string(o.transform().childCount()) + " children of " + o.name();
}

// The order here is the order on screen and in the help. Keys must be unique, since
// DesignerView::Key stops at the first entry that matches.
std::vector<PanelAction> MakePanel() {
    // Of the two flags before each function, the first is whileHidden, set for D alone: with the
    // view hidden, no other key is taken. The second moves the entry to the tools' list over the
    // workshop.
    std::vector<PanelAction> panel{
        {'D', "D", "show / hide the view", "show or hide the designer's view", true, false,
         [](DesignerView& v) {
             // Hiding also ends the free camera, a pause and a changed time scale (see SetShown),
             // so pressing D twice does not bring them back.
             v.SetShown(!v.shown());
             return std::string();
         }},
        {'C', "C", "free / game camera",
         "the free camera (drag to orbit, wheel to zoom) or back to the game's camera", false, false,
         [](DesignerView& v) {
             v.SetFreeCamera(!v.freeCamera());
             // Asked again after the switch, because the free camera stays off when the scene has
             // no main camera; the answer then names the camera really in use.
             return std::string(v.freeCamera() ? "free camera: drag to orbit, wheel to zoom"
                                               : "the game's camera");
         }},
        {' ', "Space", "pause / go on",
         "pause the game or let it go on (game time and real-time delays alike)", false, false,
         [](DesignerView& v) {
             v.pacer().SetPaused(!v.pacer().paused());
             // An empty answer leaves the last status standing; the pause itself shows in the
             // view's time line.
             return std::string();
         }},
        {'.', ".", "one frame", "run exactly one frame, then stay paused", false, false,
         [](DesignerView& v) {
             v.pacer().Step();
             return std::string();
         }},
        {'-', "-", "slower", "half the time scale (down to 1/16)", false, false,
         [](DesignerView& v) {
             // Halving and doubling are exact in binary, so from 1, two presses slower and two
             // faster return to exactly 1.
             v.pacer().SetScale(v.pacer().scale() / kScaleStep);
             return std::string();
         }},
        {'=', "=", "faster", "twice the time scale (up to 4)", false, false,
         [](DesignerView& v) {
             v.pacer().SetScale(v.pacer().scale() * kScaleStep);
             return std::string();
         }},
        {'U', "U", "inspect the parent", "show the parent of the object shown in the inspector", false, false,
         [](DesignerView& v) {
             eng::Object* picked = v.picked();
             // Nothing picked and a picked root are both answered in words and leave the selection
             // as it is.
             if (!picked || !picked->transform().parent()) return std::string("nothing above it");
             v.Select(&picked->transform().parent()->object());
             return "inspecting " + v.picked()->name();
         }},
        {eng::kKeyLeft, "Left", "move it -x", "move the inspected object 0.1 along -x (of its parent)", false,
         false, [](DesignerView& v) { return Nudge(v, eng::Vec3(-kNudge, 0.0f, 0.0f)); }},
        {eng::kKeyRight, "Right", "move it +x", "move the inspected object 0.1 along +x", false, false,
         [](DesignerView& v) { return Nudge(v, eng::Vec3(kNudge, 0.0f, 0.0f)); }},
        {eng::kKeyUp, "Up", "move it +z", "move the inspected object 0.1 along +z", false, false,
         [](DesignerView& v) { return Nudge(v, eng::Vec3(0.0f, 0.0f, kNudge)); }},
        {eng::kKeyDown, "Down", "move it -z", "move the inspected object 0.1 along -z", false, false,
         [](DesignerView& v) { return Nudge(v, eng::Vec3(0.0f, 0.0f, -kNudge)); }},
        ToolKey('B', "B", "calibrate the bracket", "calibrate"),
        {'M', "M", "next turn-around marker",
         "inspect the next marker of the turn-around tool (Postion2Name), made from the lane path's offsets "
         "when the scene has none",
         false, true, NextMarker},
        ToolKey('T', "T", "turn-around tool", "apply-forward"),
    };
    // The loop puts the level keys between T and R in the list.
    for (std::int32_t lv = 1; lv <= 4; ++lv) {
        static constexpr const char* kKeys[] = {"1", "2", "3", "4"};
        static constexpr const char* kLabels[] = {"fill all at level 1", "fill all at level 2",
                                                  "fill all at level 3", "fill all at level 4"};
        // The last two texts continue the ones above them, so they read properly only while the
        // levels are listed in rising order.
        static constexpr const char* kHelp[] = {"fill the slots with every part at level 1 (MergeManager)",
                                                "fill the slots with every part at levels 1 and 2",
                                                "... at levels 1 to 3", "... at levels 1 to 4"};
        // The digits' codes are consecutive, so '0' + 3 is the key '3'. The level is captured by
        // value: the function runs long after the loop variable is gone.
        panel.push_back({'0' + lv, kKeys[lv - 1], kLabels[lv - 1], kHelp[lv - 1], false, true,
                         [lv](DesignerView& v) { return FillAll(v, lv); }});
    }
    const PanelAction rest[] = {
        {'R', "R", "fill the next row",
         "fill a row of the workshop with one part at levels 0 to 4 (MergeManager; each press the next row "
         "and "
         "the next part)",
         false, true, FillRow},
        {'X', "X", "clear the 3D copies",
         "remove the slots' 3D copies (MergeManager); the slots keep their parts", false, true,
         [](DesignerView& v) {
             Merge(v).ClearModele3D();
             return std::string("cleared the slots' 3D copies");
         }},
        {'P', "P", "layout: place",
         "the layout tool (LayOutTool) on the inspected object: place its children in a grid", false, true,
         [](DesignerView& v) {
             eng::Object& picked = Picked(v);
             LayoutToolOn(picked).Applay();
             return "layout: placed " + Children(picked);
         }},
        {'N', "N", "layout: rename",
         "the layout tool: rename the children NAME_1, NAME_2, ... after the object (not the workshop's "
         "slots)",
         false, true,
         [](DesignerView& v) {
             eng::Object& picked = Picked(v);
             // The object's own name is the stem: the children of "Slots" become Slots_1, Slots_2
             // and so on.
             LayoutName(picked, picked.name());
             return "layout: renamed " + Children(picked) + " " + picked.name() + "_1 ...";
         }},
        {'W', "W", "layout: wrap",
         "the layout tool: wrap each child in a parent of its own name (not the workshop's slots)", false,
         true,
         [](DesignerView& v) {
             eng::Object& picked = Picked(v);
             LayoutWrap(picked);
             return "layout: wrapped " + Children(picked);
         }},
        {'[', "[", "layout: scale down", "the layout tool: the children's first children 1.25 times smaller",
         false, true, [](DesignerView& v) { return LayoutScaleBy(v, 1.0f / kLayoutScale); }},
        {']', "]", "layout: scale up", "the layout tool: the children's first children 1.25 times larger",
         false, true, [](DesignerView& v) { return LayoutScaleBy(v, kLayoutScale); }},
        ToolKey('S', "S", "write back to assets/", "write-back"),
    };
    panel.insert(panel.end(), std::begin(rest), std::end(rest));
    return panel;
}

} // namespace

const std::vector<PanelAction>& DesignerPanel() {
    // Built once, at the first call. Should ToolKey throw, the table counts as not built and the
    // next call tries again.
    static const std::vector<PanelAction> panel = MakePanel();
    return panel;
}

// Gathers each help text letter by letter into words and places a word when the space after it
// arrives, starting a new line when it would not fit.
std::string DesignerPanelHelp() {
    // "  KEY    help", the help wrapped at the width of the options' help.
    constexpr std::size_t kIndent = 9, kWidth = 100;
    std::string text;
    for (const PanelAction& a : DesignerPanel()) {
        std::string line = "  " + std::string(a.keyName);
        // Pads the key to the column where the help starts: "  Space" has 7 characters and gets 2
        // more. A key name longer than 7 characters would be cut here.
        line.resize(kIndent, ' ');
        std::string word;
        // The added space pushes out the last word, which would otherwise never be placed.
        const std::string help = std::string(a.help) + " ";
        for (char c : help) {
            if (c != ' ') {
                word += c;
                continue;
            }
            // The second test keeps a word longer than a whole line from leaving an empty line
            // before it.
            if (line.size() + word.size() > kWidth && line.size() > kIndent) {
                text += line + "\n";
                line = std::string(kIndent, ' ');
            }
            // Longer than the indent means that a word already stands there; the first word needs
            // no space.
            if (line.size() > kIndent) line += ' ';
            line += word;
            word.clear();
        }
        text += line + "\n";
    }
    return text;
}

} // namespace game
