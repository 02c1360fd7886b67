#include "apps/common/DesignerPanel.h"

#include "apps/common/DesignerInspector.h"
#include "apps/common/DesignerView.h"
#include "apps/common/GameSession.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/data/DataManager.h"
#include "game/data/PartType.h"
#include "game/mower/ZhiJiaCtr.h"
#include "game/run/DoolTrackPathCtr.h"
#include "game/run/GameManager.h"
#include "game/run/Postion2Name.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/LayOutTool.h"
#include "game/workshop/MergeManager.h"

#include <cstdio>
#include <stdexcept>

namespace game {

namespace {

constexpr double kScaleStep = 2.0;    // each faster or slower key doubles or halves the time scale
constexpr float kLayoutScale = 1.25f; // each layout scale key grows or shrinks by this factor

eng::Scene& SceneOf(DesignerView& view) {
    return view.session().runtime().scene();
}

template <typename T> T& Need(DesignerView& view, const char* what) {
    T* found = SceneOf(view).FindObjectOfType<T>();
    if (!found) throw std::runtime_error(std::string("the scene has no ") + what);
    return *found;
}

std::string Fixed(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

std::string Calibrate(DesignerView& view) {
    ZhiJiaCtr& bracket = Need<ZhiJiaCtr>(view, "ZhiJiaCtr");
    const std::vector<std::vector<float>> table = bracket.RunSetConfig();
    // The calibration leaves the arms at level 0; the mower shows its own level again.
    bracket.Refresh(DataManager::Instance()->zhiJiaLv.value());
    std::string row = table.empty() ? std::string() : "; level 4: ";
    if (!table.empty())
        for (float w : table.back())
            row += Fixed(w) + " ";
    return "bracket calibrated: cut widths of bracket levels 1 to 4 recomputed" + row;
}

std::string TurnAround(DesignerView& view) {
    const std::vector<Postion2Name*> tools = SceneOf(view).FindObjectsOfType<Postion2Name>();
    if (tools.empty()) return "turn-around: the scene has no Postion2Name (markers under an object with one)";
    std::size_t offsets = 0;
    for (Postion2Name* tool : tools) {
        offsets = tool->RunApplayForward().size();
        tool->ctr->Refresh(); // the lane path laid again with the new turn-around
    }
    return "turn-around: " + std::to_string(offsets) + " offsets from the markers, lane path laid again";
}

std::size_t WorkshopRows() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->inputPanel) return 0;
    return gm->inputPanel->GetComponentsInChildren<ItemPanelCtr>(true).size() / 5;
}

std::string FillAll(DesignerView& view, std::int32_t lv) {
    Need<MergeManager>(view, "MergeManager").ShowAllMergeItem(lv);
    return "filled the slots with every part at levels 1 to " + std::to_string(lv);
}

std::string FillRow(DesignerView& view) {
    MergeManager& merge = Need<MergeManager>(view, "MergeManager");
    const std::size_t rows = WorkshopRows();
    if (rows == 0) return "fill a row: the workshop has no full row of five slots";
    // Each press fills the next row with the next part type.
    const std::size_t n = view.nextFill()++;
    const std::int32_t row = static_cast<std::int32_t>(n % rows);
    const auto type = static_cast<PartType>(1 + n % 5);
    merge.ShowLineMergeItem(row, type);
    return "filled row " + std::to_string(row) + " with " +
           std::string(EnumTraits<PartType>::names[static_cast<std::size_t>(type)]) + " levels 0 to 4";
}

// The layout tool works on the children of the object in the inspector.
LayOutTool& LayoutOnPicked(DesignerView& view) {
    eng::Object* picked = view.picked();
    if (!picked) throw std::runtime_error("layout: click an object first (U goes to its parent)");
    if (LayOutTool* tool = picked->GetComponent<LayOutTool>()) return *tool;
    return picked->AddComponent<LayOutTool>();
}

std::string LayoutScale(DesignerView& view, float factor) {
    LayOutTool& tool = LayoutOnPicked(view);
    const eng::Transform& t = tool.transform();
    float now = 1.0f;
    if (t.childCount() > 0 && t.GetChild(0).childCount() > 0) now = t.GetChild(0).GetChild(0).localScale().x;
    tool.SetScale(now * factor);
    return "layout: the children's first children scaled to " + Fixed(now * factor);
}

std::string Children(const LayOutTool& tool) {
    return std::to_string(tool.transform().childCount()) + " children of " + tool.object().name();
}

std::vector<PanelAction> MakePanel() {
    std::vector<PanelAction> panel{
        {'D', "D", "show / hide the view", "show or hide the designer's view", true,
         [](DesignerView& v) {
             v.SetShown(!v.shown());
             return std::string();
         }},
        {'C', "C", "free / game camera",
         "the free camera (drag to orbit, wheel to zoom) or back to the game's camera", false,
         [](DesignerView& v) {
             v.SetFreeCamera(!v.freeCamera());
             return std::string(v.freeCamera() ? "free camera: drag to orbit, wheel to zoom"
                                               : "the game's camera");
         }},
        {' ', "Space", "pause / go on",
         "pause the game or let it go on (game time and real-time delays alike)", false,
         [](DesignerView& v) {
             v.pacer().SetPaused(!v.pacer().paused());
             return std::string();
         }},
        {'.', ".", "one frame", "run exactly one frame, then stay paused", false,
         [](DesignerView& v) {
             v.pacer().Step();
             return std::string();
         }},
        {'-', "-", "slower", "half the time scale (down to 1/16)", false,
         [](DesignerView& v) {
             v.pacer().SetScale(v.pacer().scale() / kScaleStep);
             return std::string();
         }},
        {'=', "=", "faster", "twice the time scale (up to 4)", false,
         [](DesignerView& v) {
             v.pacer().SetScale(v.pacer().scale() * kScaleStep);
             return std::string();
         }},
        {'U', "U", "inspect the parent", "show the parent of the object shown in the inspector", false,
         [](DesignerView& v) {
             eng::Object* picked = v.picked();
             if (!picked || !picked->transform().parent()) return std::string("nothing above it");
             v.Select(&picked->transform().parent()->object());
             return "inspecting " + v.picked()->name();
         }},
        {'B', "B", "calibrate the bracket",
         "the bracket calibration (ZhiJiaCtr.SetConfig): the cut widths of bracket levels 1 to 4 from the "
         "arm tips",
         false, Calibrate},
        {'T', "T", "turn-around tool",
         "the turn-around tool (Postion2Name.ApplayForward): the lane path's turn-around from its markers, "
         "the "
         "path laid again",
         false, TurnAround},
    };
    for (std::int32_t lv = 1; lv <= 4; ++lv) {
        static constexpr const char* kKeys[] = {"1", "2", "3", "4"};
        static constexpr const char* kLabels[] = {"fill all at level 1", "fill all at level 2",
                                                  "fill all at level 3", "fill all at level 4"};
        static constexpr const char* kHelp[] = {"fill the slots with every part at level 1 (MergeManager)",
                                                "fill the slots with every part at levels 1 and 2",
                                                "... at levels 1 to 3", "... at levels 1 to 4"};
        panel.push_back({'0' + lv, kKeys[lv - 1], kLabels[lv - 1], kHelp[lv - 1], false,
                         [lv](DesignerView& v) { return FillAll(v, lv); }});
    }
    const PanelAction rest[] = {
        {'R', "R", "fill the next row",
         "fill a row of the workshop with one part at levels 0 to 4 (MergeManager; each press the next row "
         "and "
         "the next part)",
         false, FillRow},
        {'X', "X", "clear the 3D copies",
         "remove the slots' 3D copies (MergeManager); the slots keep their parts", false,
         [](DesignerView& v) {
             Need<MergeManager>(v, "MergeManager").ClearModele3D();
             return std::string("cleared the slots' 3D copies");
         }},
        {'P', "P", "layout: place",
         "the layout tool (LayOutTool) on the inspected object: place its children in a grid", false,
         [](DesignerView& v) {
             LayOutTool& tool = LayoutOnPicked(v);
             tool.Applay();
             return "layout: placed " + Children(tool);
         }},
        {'N', "N", "layout: rename",
         "the layout tool: rename the children NAME_1, NAME_2, ... after the object", false,
         [](DesignerView& v) {
             LayOutTool& tool = LayoutOnPicked(v);
             tool.SetName(tool.object().name());
             return "layout: renamed " + Children(tool) + " " + tool.object().name() + "_1 ...";
         }},
        {'W', "W", "layout: wrap", "the layout tool: wrap each child in a parent of its own name", false,
         [](DesignerView& v) {
             LayOutTool& tool = LayoutOnPicked(v);
             tool.SetParetn();
             return "layout: wrapped " + Children(tool);
         }},
        {'[', "[", "layout: scale down", "the layout tool: the children's first children 1.25 times smaller",
         false, [](DesignerView& v) { return LayoutScale(v, 1.0f / kLayoutScale); }},
        {']', "]", "layout: scale up", "the layout tool: the children's first children 1.25 times larger",
         false, [](DesignerView& v) { return LayoutScale(v, kLayoutScale); }},
    };
    panel.insert(panel.end(), std::begin(rest), std::end(rest));
    return panel;
}

} // namespace

const std::vector<PanelAction>& DesignerPanel() {
    static const std::vector<PanelAction> panel = MakePanel();
    return panel;
}

std::string DesignerPanelHelp() {
    // "  KEY    help", the help wrapped at the width of the options' help.
    constexpr std::size_t kIndent = 9, kWidth = 100;
    std::string text;
    for (const PanelAction& a : DesignerPanel()) {
        std::string line = "  " + std::string(a.keyName);
        line.resize(kIndent, ' ');
        std::string word;
        const std::string help = std::string(a.help) + " ";
        for (char c : help) {
            if (c != ' ') {
                word += c;
                continue;
            }
            if (line.size() + word.size() > kWidth && line.size() > kIndent) {
                text += line + "\n";
                line = std::string(kIndent, ' ');
            }
            if (line.size() > kIndent) line += ' ';
            line += word;
            word.clear();
        }
        text += line + "\n";
    }
    return text;
}

} // namespace game
