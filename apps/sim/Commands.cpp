// The script lines: one entry per line, in the order `--help` lists them. A new line is one more
// entry here (docs/simulator.md, "A new script line").
#include "apps/common/DesignerTools.h"
#include "apps/common/LawnMap.h"
#include "apps/common/LayoutTools.h"
#include "apps/common/OffscreenView.h"
#include "apps/common/Quote.h"
#include "apps/common/TurnAroundTool.h"
#include "apps/common/WriteBack.h"
#include "apps/sim/CommandTable.h"
#include "apps/sim/Simulator.h"
#include "engine/image/PngFile.h"
#include "game/data/DataManager.h"
#include "game/data/StoredKeys.h"
#include "game/mower/ZhiJiaCtr.h"
#include "game/run/GameManager.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/MergeManager.h"
#include "game/workshop/SettingsPanel.h"

#include <cstdint>
#include <optional>
#include <ostream>

namespace sim {

namespace {

using game::Quote;

// ---- Limits checked before the script runs ----

void CheckSeconds(const Command& c) {
    // The text-to-number step relies on the table declaring this argument as a number. These
    // limits are tested before the first line runs, so a bad value on a late line stops the script
    // before earlier lines have changed the game.
    const double s = std::stod(c.args[0]);
    if (s < 0) Refuse(c, "seconds must not be negative, got " + Quote(c.args[0]));
    // The limit itself passes: 86400 is accepted and 86400.5 is refused. A longer stretch has to
    // be written as several lines.
    if (s > kMaxRunSeconds)
        Refuse(c, Quote(c.args[0]) + " seconds is more than one line runs (86400, a day of game time); "
                                     "split it over several lines");
}

void CheckFrames(const Command& c) {
    // IntegerArg gives a wide integer, so a count far above the limit can still be compared and
    // quoted in the message instead of wrapping into the accepted range.
    const long long n = IntegerArg(c.args[0]);
    if (n < 0) Refuse(c, "the count must not be negative, got " + Quote(c.args[0]));
    // The limit is that of `run` counted in frames: 86400 seconds times 60 frames is 5184000.
    // Change the two together, along with the numbers spelled out in the messages and the table.
    if (n > kMaxFrames)
        Refuse(c, Quote(c.args[0]) + " frames is more than one line runs (5184000, a day at 60 fps)");
}

void CheckMowerLevel(const Command& c) {
    const long long lv = IntegerArg(c.args[1]);
    // Level 0 is valid for the mower, unlike for `fill-all`, where levels start at 1. With the
    // highest level at 4, both 0 and 4 pass and 5 is refused. The entry's later conversion to int
    // relies on this range.
    if (lv < 0 || lv > kHighestLv)
        Refuse(c, Quote(c.args[1]) + " is not a level of the mower's " +
                      PartLabel(PartTypeArg(c, c.args[0])) + "; levels are 0 to 4");
}

// The balance's range as the store keeps it: a negative balance would be mended at the next start.
void CheckMoney(const Command& c) {
    // The bounds come from the stored key's own entry, so this check and the store can't drift
    // apart. It relies on kMoney being a listed key, since the result is dereferenced at once.
    const game::StoredKey& money = *game::FindStoredKey(game::SaveKeys::kMoney);
    const long long n = IntegerArg(c.args[0]);
    // Besides matching the store, the upper bound keeps the amount within what the `money` entry
    // can convert with std::stoi when the line runs.
    if (n > money.max)
        Refuse(c, Quote(c.args[0]) + " is above the largest amount of money, " + std::to_string(money.max));
    if (n < money.min)
        Refuse(c, Quote(c.args[0]) + " is below the smallest amount of money, " + std::to_string(money.min));
}

void CheckWorkshopLevel(const Command& c) {
    const long long lv = IntegerArg(c.args[0]);
    // Level 0 is refused here although `level` accepts it, because the fill runs from level 1 up
    // to the one given.
    if (lv < 1 || lv > kHighestLv)
        Refuse(c, Quote(c.args[0]) + " is not a level of a workshop part (levels are 1 to 4)");
}

// The map's size is its longer side in pixels; without one, kDefaultMapSize.
void CheckMapSize(const Command& c) {
    // SIZE is optional, so one argument is a complete line. WriteMap makes the same test on the
    // argument count and then falls back to the default size.
    if (c.args.size() < 2) return;
    const long long n = IntegerArg(c.args[1]);
    // Both ends are accepted. WriteMap narrows this value to int without testing it again, so a
    // new line that draws a map needs this check in its table entry too.
    if (n < game::kMinMapSize || n > game::kMaxMapSize)
        Refuse(c, Quote(c.args[1]) + " is not a map size: its longer side is " +
                      std::to_string(game::kMinMapSize) + " to " + std::to_string(game::kMaxMapSize) +
                      " pixels");
}

void CheckRow(const Command& c) {
    // Just the lower bound can be tested here: how many rows there are depends on the slots in the
    // scene, so FillLine tests the upper bound when the line runs.
    if (IntegerArg(c.args[0]) < 0) Refuse(c, "rows are counted from 0, got " + Quote(c.args[0]));
}

// ---- What the lines do ----

float Fraction(const Command& c, const std::string& text) {
    // The range is tested on the double, before narrowing. 1.00000001 is refused here, while as a
    // float it would round to 1 and pass.
    const double v = std::stod(text);
    if (v < 0.0 || v > 1.0)
        Refuse(c, Quote(text) + " is not a fraction of the screen from 0 to 1 (0 0 is the top left)");
    return static_cast<float>(v);
}

// The finger lines have no check in the table, so a fraction out of range is refused when the line
// runs, after earlier lines have taken effect. C++ leaves the order of the two Fraction calls
// open, so if both are bad, either one may be named.
eng::Vec2 FingerAt(const CommandCall& call) {
    const Command& c = call.command;
    return call.sim.gestures().FromFractions(Fraction(c, c.args[0]), Fraction(c, c.args[1]));
}

// Turns a target's name into its present screen point, or refuses the line with the reason Locate
// gives. The point holds for the screen as it is now, so ask again after something has moved,
// opened or closed.
eng::Vec2 Reach(const CommandCall& call, const std::string& target) {
    const game::TargetPoint point = call.sim.gestures().Locate(target);
    // The next line dereferences the point, so this depends on Refuse not returning. The same
    // holds for the null tests in the functions below.
    if (!point.point) Refuse(call.command, point.problem);
    return *point.point;
}

// A count of 0 plays nothing. CheckFrames has already bounded n, so the loop is limited to one day
// of frames at 60 fps.
void Frames(CommandCall& call, long long n) {
    for (long long i = 0; i < n; ++i)
        call.sim.session().Frame();
}

void Buy(CommandCall& call) {
    // A tap where the button is on screen; nothing when it is hidden.
    if (auto p = call.sim.gestures().ScreenPointOf("buy")) {
        // The point is looked up by ScreenPointOf instead of Reach because a hidden button is an
        // ordinary outcome for this line and must not stop the script.
        call.sim.gestures().Tap(*p);
    } else {
        call.sim.session().Frame();
    }
}

// Tests the goal in the store first and the button on screen second, so an unfinished goal is
// reported with its progress instead of as a button that can't be found.
void Collect(CommandCall& call) {
    game::DataManager& store = *game::DataManager::Instance();
    const std::optional<game::Goal> goal = store.goals.Current();
    if (!goal) Refuse(call.command, "there is no goal");
    // Progress is worked out afresh from the current levels, so a `level` line just before this
    // one already counts even if no frame has passed since.
    const std::int32_t progress = store.goals.Progress(store.Levels());
    if (!game::Finished(*goal, progress))
        Refuse(call.command, "no goal is finished: " + Quote(goal->id) + " is at " +
                                 std::to_string(progress) + " of " + std::to_string(goal->target));
    // The goal bar shows its collect button from the frame after the goal finished.
    if (!call.sim.gestures().ScreenPointOf("goal")) call.sim.session().Frame();
    // Reach looks the button up again after the possible extra frame. If it still can't be tapped,
    // the line is refused with Locate's reason.
    call.sim.gestures().Tap(Reach(call, "goal"));
}

void SetPanelOpen(CommandCall& call, bool open) {
    const game::SettingsPanel* panel =
        call.sim.session().runtime().scene().FindObjectOfType<game::SettingsPanel>();
    if (!panel) Refuse(call.command, "the scene has no settings panel");
    // Comparing first makes the line repeatable: `settings-open` on an open panel doesn't go
    // looking for the gear, and `settings-close` on a closed one doesn't fail for want of a Close
    // button.
    if (panel->isOpen() == open) {
        call.sim.session().Frame(); // already so: one frame, like a tap that changes nothing
    } else {
        call.sim.gestures().Tap(Reach(call, open ? "gear" : "close"));
    }
}

void Toggle(CommandCall& call) {
    const std::string& what = call.command.args[0];
    // The word is passed on as a tap target, so this list keeps the line to the four switches.
    // Without it, `toggle reset` would aim at the Reset progress button. A new switch has to be
    // added here and in the usage text.
    if (what != "sound" && what != "vibration" && what != "large-text" && what != "language")
        Refuse(call.command, Quote(what) + " is not sound, vibration, large-text or language");
    call.sim.gestures().Tap(Reach(call, what));
}

void ResetProgress(CommandCall& call) {
    // Both steps of the button: "Reset progress", then "Sure?"; the game starts afresh.
    const eng::Vec2 reset = Reach(call, "reset");
    // The point is found once, before the first tap, and used for both: the button asks its
    // question in the same place.
    call.sim.gestures().Tap(reset);
    call.sim.gestures().Tap(reset);
}

void Drag(CommandCall& call) {
    // Both ends are located before the finger goes down, so an unreachable TO refuses the line
    // without leaving a part picked up halfway.
    const eng::Vec2 from = Reach(call, call.command.args[0]);
    const eng::Vec2 to = Reach(call, call.command.args[1]);
    call.sim.gestures().Drag(from, to);
}

// The designer's slot tools act through the scene's MergeManager, then one frame passes.
template <typename F> void WithMergeManager(CommandCall& call, F use) {
    auto* merge = call.sim.session().runtime().scene().FindObjectOfType<game::MergeManager>();
    // `use` receives a reference, so the manager must exist before it is called.
    if (!merge) Refuse(call.command, "the scene has no MergeManager");
    // If `use` refuses the line, as FillLine does for a row that isn't there, the frame below
    // isn't played.
    use(*merge);
    call.sim.session().Frame();
}

void FillLine(CommandCall& call) {
    WithMergeManager(call, [&](game::MergeManager& merge) {
        const Command& c = call.command;
        game::GameManager* gm = game::GameManager::Instance();
        // Without a game manager or an input panel the count is 0, which leaves no rows, so any
        // row number is refused below before the merge manager is asked to fill it.
        const long long slots =
            gm && gm->inputPanel
                ? static_cast<long long>(
                      gm->inputPanel->GetComponentsInChildren<game::ItemPanelCtr>(true).size())
                : 0;
        // Whole rows of five: 15 slots give 3 rows, numbered 0 to 2, and 14 slots would give 2,
        // because a partial row is dropped by the division.
        const long long rows = slots / 5;
        const long long row = IntegerArg(c.args[0]);
        // This completes CheckRow, which has already ruled out negative numbers. With 15 slots,
        // row 2 passes and row 3 is refused. It also keeps the narrowing to 32 bits below within
        // range.
        if (row >= rows)
            Refuse(c, Quote(c.args[0]) + " is not a row of the workshop (rows 0 to " +
                          std::to_string(rows - 1) + ", five slots each)");
        merge.ShowLineMergeItem(static_cast<std::int32_t>(row), PartTypeArg(c, c.args[1]));
    });
}

void PrintWidths(CommandCall& call, const std::vector<std::vector<float>>& table) {
    // Starting from an explicit array makes an empty table print as [] and not as null, so whoever
    // reads the output finds a list either way. Shared by `set-config` and `calibrate`, which
    // therefore print the same shape.
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : table)
        rows.push_back(row);
    // The nested braces build an object with one key, and dump() without an indent keeps it on a
    // single line, so the output can be read line by line.
    call.out << nlohmann::json{{"weaponWidth", rows}}.dump() << '\n';
}

void SetConfig(CommandCall& call) {
    // Calls the bracket directly, whereas `calibrate` goes through game::Calibrate. No frame is
    // played here, so the scene isn't advanced by this line.
    auto* bracket = call.sim.session().runtime().scene().FindObjectOfType<game::ZhiJiaCtr>();
    if (!bracket) Refuse(call.command, "the scene has no ZhiJiaCtr");
    PrintWidths(call, bracket->RunSetConfig());
}

// Fetch the scene through here for each use and don't keep the reference across lines: a restart,
// as after `new-lawn`, replaces the scene.
eng::Scene& SceneOf(CommandCall& call) {
    return call.sim.session().runtime().scene();
}

// The object a layout line names by its path in the scene ("MainCamera/UI/WorkshopPanel").
eng::Object& LayoutTarget(CommandCall& call) {
    // Paths are resolved when the line runs, not before the script starts, so a mistyped path on a
    // late line shows up after the earlier lines have taken effect.
    eng::Object* target = SceneOf(call).Find(call.command.args[0]);
    if (!target) Refuse(call.command, "the scene has no object " + Quote(call.command.args[0]));
    return *target;
}

// A layout line acts, then one frame passes so the view shows it.
template <typename F> void Layout(CommandCall& call, F act) {
    // The target is looked up before `act` is called. A path that finds nothing therefore refuses
    // the line with no change made and no frame played.
    act(LayoutTarget(call));
    call.sim.session().Frame();
}

void TurnMarker(CommandCall& call) {
    const Command& c = call.command;
    const long long index = IntegerArg(c.args[0]);
    // Must come before the cast to an unsigned type below, where -1 would turn into a huge index
    // instead of an error.
    if (index < 0) Refuse(c, "markers are counted from 0, got " + Quote(c.args[0]));
    game::MoveTurnAroundMarker(SceneOf(call), static_cast<std::size_t>(index),
                               eng::Vec3(std::stof(c.args[1]), std::stof(c.args[2]), std::stof(c.args[3])));
}

void ApplyForward(CommandCall& call) {
    nlohmann::json offsets = nlohmann::json::array();
    // The call does the work and its result is just what gets printed: an offset of 1, 0, 2
    // becomes the inner array [1.0,0.0,2.0], in the order x, y, z.
    for (const eng::Vec3& o : game::ApplyTurnAround(SceneOf(call)))
        offsets.push_back({o.x, o.y, o.z});
    call.out << nlohmann::json{{"addPoints_Forward", offsets}}.dump() << '\n';
}

void WriteBackLine(CommandCall& call) {
    game::GameSession& session = call.sim.session();
    nlohmann::json files = nlohmann::json::array();
    // The files are written by this call, and the JSON line is printed after it returns. If it
    // throws, no "written" line appears, so that line in the output means the write went through.
    for (const game::WrittenFile& f :
         game::WriteBack(SceneOf(call), session.engine().assets(), session.options().scene))
        files.push_back({{"file", f.file}, {"values", f.values}});
    call.out << nlohmann::json{{"written", files}}.dump() << '\n';
}

void Screenshot(CommandCall& call) {
    // A picture of this moment, drawn off-screen at the session's screen size.
    game::GameSession& session = call.sim.session();
    // Using the session's own screen size gives the picture the same width and height as the
    // screen that the finger fractions refer to.
    const auto& screen = session.engine().screen();
    const std::string failure = game::TakeScreenshot(session, call.command.args[0], 1, screen.width(),
                                                     screen.height(), false, call.sim.designer());
    // An empty text means success. A failed write is raised as OutputError and not through Refuse,
    // which keeps trouble with the output file apart from a line that asks for something
    // impossible.
    if (!failure.empty()) throw OutputError(call.command.line, "'screenshot': " + failure);
}

// Shared by `map`, which passes the lawn as it is now, and `map-lap`, which passes a kept plan.
// The plan is only read.
void WriteMap(CommandCall& call, const game::LawnPlan& plan) {
    const Command& c = call.command;
    // The cast to int loses nothing because CheckMapSize has already held SIZE to the allowed
    // range.
    const int size = c.args.size() > 1 ? static_cast<int>(IntegerArg(c.args[1])) : game::kDefaultMapSize;
    const std::string failure = eng::WritePng(c.args[0], game::DrawLawnMap(plan, size));
    // The name is taken from the command, so the message says `map` or `map-lap` according to the
    // line that failed.
    if (!failure.empty()) throw OutputError(c.line, "'" + c.name + "': " + failure);
}

void MapOfLastLap(CommandCall& call) {
    const std::optional<game::LawnPlan>& lap = call.sim.laps().lastLap();
    // Until a lap has ended the optional is empty, and the plan is dereferenced below, so this
    // test has to come first.
    if (!lap)
        Refuse(call.command,
               "no lap has ended yet (a lap ends when the blades have reached both end markers)");
    WriteMap(call, *lap);
}

// An entry holds the name, one letter per required argument ("pi" for PART LV), the usage, the
// help text, the check made before the script runs (nullptr for none) and the function that runs
// the line. `map` and `map-lap` end with one more string, the letter of their optional SIZE. The
// functions index args without testing the count, so the letters have to agree with the arguments
// they read.
constexpr CommandSpec kCommands[] = {
    {"run", "n", "run S", "play S seconds of game time (0 to 86400, a day)", CheckSeconds,
     [](CommandCall& call) { call.sim.Run(std::stod(call.command.args[0])); }},
    {"frames", "i", "frames N", "play N frames (0 to 5184000, a day at 60 fps)", CheckFrames,
     [](CommandCall& call) { Frames(call, IntegerArg(call.command.args[0])); }},
    {"tap", "", "tap", "tap the lawn: the mower and its earnings speed up for a while", nullptr,
     [](CommandCall& call) { call.sim.gestures().Tap(*call.sim.gestures().ScreenPointOf("lawn")); }},
    {"level", "pi", "level PART LV",
     "set the mower's PART to level LV (0 to 4) as an upgrade does: the model, the speed and the cut "
     "width follow, and a tyre, thruster or engine boosts",
     CheckMowerLevel,
     [](CommandCall& call) {
         const Command& c = call.command;
         // This changes the store and the entry plays no frame itself. What appears on screen
         // because of the new level, such as the New lawn button, may need another frame, which
         // `new-lawn` allows for.
         game::DataManager::Instance()->Set(PartTypeArg(c, c.args[0]), std::stoi(c.args[1]));
     }},
    {"money", "i", "money N", "set the money to N, a whole amount from 0 to 2147483647", CheckMoney,
     [](CommandCall& call) {
         game::DataManager::Instance()
             ->TokenSav.GetSav(game::TokenType::Money)
             .Set(std::stoi(call.command.args[0]));
     }},
    {"buy", "", "buy",
     "tap the buy button: the price is paid and a level-1 part lands in the first free slot (while the "
     "button is hidden, one frame passes and no more)",
     nullptr, Buy},
    {"collect", "", "collect",
     "tap the goal bar's collect button: the finished goal's reward is paid and the next goal starts (an "
     "error when no goal is finished)",
     nullptr, Collect},
    {"collect-away", "", "collect-away",
     "tap the welcome back's Collect button: the money the mower earned while away (the state's away) is "
     "paid and play goes on (an error when no welcome back waits)",
     nullptr, [](CommandCall& call) { call.sim.gestures().Tap(Reach(call, "away")); }},
    {"new-lawn", "", "new-lawn",
     "once every part is at level 4: tap the New lawn button twice (\"Sure? Tap again\" in between): the "
     "next lawn starts (money, levels, purchases, the workshop and the goals afresh; the hints, the "
     "settings and the lawn count stay, and its earnings multiplier applies) and the game starts again "
     "from the store (time and frames from 0); an error before every part is at level 4",
     nullptr,
     [](CommandCall& call) {
         // The store is asked before the screen, so the refusal can say that levels are missing
         // instead of that a button wasn't found.
         if (!game::DataManager::Instance()->CanStartNewLawn())
             Refuse(call.command, "not every part is at level 4 yet: the New lawn button does not show");
         // The button shows from the frame after the last level was set.
         if (!call.sim.gestures().ScreenPointOf("new-lawn")) call.sim.session().Frame();
         const eng::Vec2 button = Reach(call, "new-lawn");
         // The first tap brings up the question and the second confirms it. The point is a copy
         // found beforehand, so nothing is looked up between the two. The second tap restarts the
         // game, so don't use anything taken from the old scene after it.
         call.sim.gestures().Tap(button);
         call.sim.gestures().Tap(button);
     }},
    {"drag", "ww", "drag FROM TO",
     "press on FROM, move to TO and release there, over 10 frames; a target is a slot index (0 to 14, in "
     "the order of the state's slots), lawn (a part dropped there upgrades the mower), trash (the part is "
     "thrown away) or none (off screen); while the speed boost hides the workshop its slots and the trash "
     "cannot be reached, and the line says so",
     nullptr, Drag},
    {"down", "nn", "down X Y",
     "press the finger at X, Y: fractions of the screen from 0 to 1, X from the left edge, Y from the top "
     "edge (0.5 0.3 is over the lawn); one frame",
     nullptr, [](CommandCall& call) { call.sim.gestures().Down(FingerAt(call)); }},
    {"move", "nn", "move X Y", "move the pressed finger there; one frame", nullptr,
     [](CommandCall& call) { call.sim.gestures().Move(FingerAt(call)); }},
    {"up", "nn", "up X Y", "release the finger there; one frame", nullptr,
     [](CommandCall& call) { call.sim.gestures().Up(FingerAt(call)); }},
    {"cancel", "", "cancel",
     "the system takes the touch away (a call, focus lost): the gesture ends without a release and a "
     "carried part goes back to its slot; one frame",
     nullptr, [](CommandCall& call) { call.sim.gestures().Cancel(); }},
    {"fill-all", "i", "fill-all LV",
     "designer's tool: fill the slots with every part type at levels 1 to LV (1 to 4), five types one "
     "after the other, as far as the slots go; what those slots held is replaced (not refunded), the "
     "other slots keep theirs",
     CheckWorkshopLevel,
     [](CommandCall& call) {
         // CheckWorkshopLevel has held this to 1 to 4. The lambda below takes it by value.
         const int lv = std::stoi(call.command.args[0]);
         WithMergeManager(call, [lv](game::MergeManager& merge) { merge.ShowAllMergeItem(lv); });
     }},
    {"fill-line", "ip", "fill-line ROW PART",
     "designer's tool: fill workshop row ROW (0 to 2, five slots each) with PART at levels 0 to 4, "
     "replacing what the row held (not refunded)",
     CheckRow, FillLine},
    {"clear-3d", "", "clear-3d",
     "designer's tool: remove the 3D models shown in the slots (the slots keep their parts)", nullptr,
     [](CommandCall& call) {
         WithMergeManager(call, [](game::MergeManager& merge) { merge.ClearModele3D(); });
     }},
    {"set-config", "", "set-config",
     "the bracket calibration: recompute the cut-width table for every blade level from the bracket's arm "
     "tips and print it as {\"weaponWidth\": rows}; it leaves the bracket at level 0",
     nullptr, SetConfig},
    {"calibrate", "", "calibrate",
     "the bracket calibration as the designer's tools run it: recompute the cut-width table's rows 1 to 4 "
     "from row 0 and the bracket's arm tips, print it as {\"weaponWidth\": rows} and show the mower's "
     "bracket "
     "level again; write-back puts it in GameConfig.json",
     nullptr, [](CommandCall& call) { PrintWidths(call, game::Calibrate(SceneOf(call))); }},
    {"turn-marker", "innn", "turn-marker I X Y Z",
     "the turn-around tool: put marker I (from 0; one per turn-around offset, made at the lane path's "
     "offsets on first use) at X Y Z from the lane end",
     nullptr, TurnMarker},
    {"apply-forward", "", "apply-forward",
     "the turn-around tool: copy the markers' positions into the lane path's turn-around, lay the path "
     "again and print {\"addPoints_Forward\": offsets}; write-back puts them in the scene file",
     nullptr, ApplyForward},
    {"layout-place", "wiinn", "layout-place PATH COLS ROWS DX DY",
     "the layout tool on the object at PATH (names from the top, e.g. MainCamera/UI/WorkshopPanel): place "
     "its children COLS by ROWS, DX apart across and DY apart along -z, and number their labels; "
     "write-back puts the positions in the scene file",
     nullptr,
     [](CommandCall& call) {
         const Command& c = call.command;
         Layout(call, [&c](eng::Object& target) {
             // Arguments 1 and 2 are the counts across and down, 3 and 4 the spacing. Argument 0,
             // the path, has already been used by Layout to find the target.
             game::LayoutPlace(target, static_cast<std::int32_t>(IntegerArg(c.args[1])),
                               static_cast<std::int32_t>(IntegerArg(c.args[2])),
                               eng::Vec2(std::stof(c.args[3]), std::stof(c.args[4])));
         });
     }},
    {"layout-name", "ww", "layout-name PATH NAME",
     "the layout tool: name the children of PATH NAME_1, NAME_2 and so on (shown only, never written back; "
     "refused for the workshop's slots, whose paths and order saved games rely on)",
     nullptr,
     [](CommandCall& call) {
         Layout(call, [&call](eng::Object& target) { game::LayoutName(target, call.command.args[1]); });
     }},
    {"layout-wrap", "w", "layout-wrap PATH",
     "the layout tool: wrap each child of PATH in a parent of its name and place them again (shown only, "
     "never written back; refused for the workshop's slots)",
     nullptr, [](CommandCall& call) { Layout(call, [](eng::Object& target) { game::LayoutWrap(target); }); }},
    {"layout-scale", "wn", "layout-scale PATH S",
     "the layout tool: give the first child of each child of PATH the scale S (shown only, never written "
     "back)",
     nullptr,
     [](CommandCall& call) {
         // The scale is read before Layout looks for the object, so the lambda needs just the
         // number and not the command.
         const float s = std::stof(call.command.args[1]);
         Layout(call, [s](eng::Object& target) { game::LayoutScale(target, s); });
     }},
    {"write-back", "", "write-back",
     "write what the designer's tools changed (calibrate, apply-forward, layout-place) to the files under "
     "the assets folder, changing only those numbers so the rest of each file stays as it was, and print "
     "{\"written\": [{\"file\", \"values\"}]}; a file changed on disk since the game read it is not "
     "overwritten (the line stops and names it), and nothing is written then",
     nullptr, WriteBackLine},
    {"settings-open", "", "settings-open",
     "tap the gear in the HUD's corner: the settings panel opens and the game's time stands still (the "
     "mower and the earnings wait) until it closes; while it is open, taps, buy and drags reach nothing "
     "behind it",
     nullptr, [](CommandCall& call) { SetPanelOpen(call, true); }},
    {"settings-close", "", "settings-close",
     "tap the panel's Close button (while it is closed: one frame, nothing else)", nullptr,
     [](CommandCall& call) { SetPanelOpen(call, false); }},
    {"toggle", "w", "toggle sound|vibration|large-text|language",
     "with the settings panel open (settings-open; the line stops while it is closed): tap its Sound, "
     "Vibration or Large text button: the switch flips and is stored (\"Sound\", \"Haptic\", \"largeText\"); "
     "or its language button: the setting \"language\" moves on (auto, en, es, fr, de, pt, auto, ...) and "
     "the "
     "panel speaks it at once; closing the panel then starts the game afresh in it (time and frames from 0)",
     nullptr, Toggle},
    {"reset-progress", "", "reset-progress",
     "with the settings panel open (settings-open; the line stops while it is closed): tap its Reset "
     "progress button twice (\"Sure?\" in between): the progress is cleared (the sound and vibration "
     "switches and any key that is not progress stay) and the game starts afresh (time and frames from 0)",
     nullptr, ResetProgress},
    {"screenshot", "w", "screenshot FILE.png", "draw this moment off-screen and write it as a PNG", nullptr,
     Screenshot},
    {"map", "w", "map FILE.png [SIZE]",
     "draw the lawn from straight above as a PNG, its longer side SIZE pixels (16 to 4096, 1024 without "
     "one), without a GPU: the tufts standing (green) and cut (straw), the grass outline, the lanes the "
     "mower drove since the field's last reset (white), the turn markers (red the active one, orange the "
     "other), the end markers (purple), the checkpoint (yellow), the mower (a black arrow with its cut "
     "width across it) and its blades (cyan); world x runs to the right, the far end of the lanes is at "
     "the top",
     CheckMapSize, [](CommandCall& call) { WriteMap(call, call.sim.laps().Now()); }, "i"},
    {"map-lap", "w", "map-lap FILE.png [SIZE]",
     "the map (as map draws it) of the last lap that ended, as the lawn stood when its field reset "
     "began: every tuft the lap cut, the lanes of the whole lap, the mower where the lap ended (an error "
     "before the first lap ends)",
     CheckMapSize, MapOfLastLap, "i"},
    {"state", "", "state", "print the state as one JSON line (docs/simulator.md lists its fields)", nullptr,
     [](CommandCall& call) { call.out << call.sim.state().State().dump() << '\n'; }},
    {"settings", "", "settings", "print every stored key with its value as one JSON line", nullptr,
     [](CommandCall& call) { call.out << call.sim.state().Settings().dump() << '\n'; }},
    {"quit", "", "quit", "stop here; later lines do not run", nullptr,
     [](CommandCall& call) { call.quit = true; }},
};

// A table mistake stops the build. This matters most for a repeated name: FindCommand returns the
// first match, so the second entry of that name could not be reached.
static_assert(TableProblem(kCommands).empty(),
              "every script line needs a name of its own, a usage and a run");

} // namespace

// The span views a constant table that lives as long as the program, so callers may keep it. Its
// order is the order of the entries above.
std::span<const CommandSpec> Commands() {
    return kCommands;
}

// Names must match exactly, capitals included: "run" is found and "Run" is not. An unknown name
// gives nullptr. The pointer leads into the constant table, so it stays valid and must not be
// freed.
const CommandSpec* FindCommand(std::string_view name) {
    for (const CommandSpec& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// For callers that can't go on without an entry: an unknown name becomes a ScriptError carrying
// the script's line number, so the returned reference needs no test.
const CommandSpec& RequireCommand(const Command& c) {
    if (const CommandSpec* entry = FindCommand(c.name)) return *entry;
    throw ScriptError(c.line, "unknown command " + Quote(c.name) + " (--help lists the script lines)");
}

} // namespace sim
