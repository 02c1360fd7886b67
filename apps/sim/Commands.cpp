// The script lines: one entry per line, in the order `--help` lists them. A new line is one more
// entry here (docs/simulator.md, "A new script line").
#include "apps/common/OffscreenView.h"
#include "apps/common/Quote.h"
#include "apps/sim/CommandTable.h"
#include "apps/sim/Simulator.h"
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
    const double s = std::stod(c.args[0]);
    if (s < 0) Refuse(c, "seconds must not be negative, got " + Quote(c.args[0]));
    if (s > kMaxRunSeconds)
        Refuse(c, Quote(c.args[0]) + " seconds is more than one line runs (86400, a day of game time); "
                                     "split it over several lines");
}

void CheckFrames(const Command& c) {
    const long long n = IntegerArg(c.args[0]);
    if (n < 0) Refuse(c, "the count must not be negative, got " + Quote(c.args[0]));
    if (n > kMaxFrames)
        Refuse(c, Quote(c.args[0]) + " frames is more than one line runs (5184000, a day at 60 fps)");
}

void CheckMowerLevel(const Command& c) {
    const long long lv = IntegerArg(c.args[1]);
    if (lv < 0 || lv > kHighestLv)
        Refuse(c, Quote(c.args[1]) + " is not a level of the mower's " +
                      PartLabel(PartTypeArg(c, c.args[0])) + "; levels are 0 to 4");
}

// The balance's range as the store keeps it: a negative balance would be mended at the next start.
void CheckMoney(const Command& c) {
    const game::StoredKey& money = *game::FindStoredKey(game::SaveKeys::kMoney);
    const long long n = IntegerArg(c.args[0]);
    if (n > money.max)
        Refuse(c, Quote(c.args[0]) + " is above the largest amount of money, " + std::to_string(money.max));
    if (n < money.min)
        Refuse(c, Quote(c.args[0]) + " is below the smallest amount of money, " + std::to_string(money.min));
}

void CheckWorkshopLevel(const Command& c) {
    const long long lv = IntegerArg(c.args[0]);
    if (lv < 1 || lv > kHighestLv)
        Refuse(c, Quote(c.args[0]) + " is not a level of a workshop part (levels are 1 to 4)");
}

void CheckRow(const Command& c) {
    if (IntegerArg(c.args[0]) < 0) Refuse(c, "rows are counted from 0, got " + Quote(c.args[0]));
}

// ---- What the lines do ----

float Fraction(const Command& c, const std::string& text) {
    const double v = std::stod(text);
    if (v < 0.0 || v > 1.0)
        Refuse(c, Quote(text) + " is not a fraction of the screen from 0 to 1 (0 0 is the top left)");
    return static_cast<float>(v);
}

eng::Vec2 FingerAt(const CommandCall& call) {
    const Command& c = call.command;
    return call.sim.gestures().FromFractions(Fraction(c, c.args[0]), Fraction(c, c.args[1]));
}

eng::Vec2 Reach(const CommandCall& call, const std::string& target) {
    const game::TargetPoint point = call.sim.gestures().Locate(target);
    if (!point.point) Refuse(call.command, point.problem);
    return *point.point;
}

void Frames(CommandCall& call, long long n) {
    for (long long i = 0; i < n; ++i)
        call.sim.session().Frame();
}

void Buy(CommandCall& call) {
    // A tap where the button is on screen; nothing when it is hidden.
    if (auto p = call.sim.gestures().ScreenPointOf("buy")) {
        call.sim.gestures().Tap(*p);
    } else {
        call.sim.session().Frame();
    }
}

void Collect(CommandCall& call) {
    game::DataManager& store = *game::DataManager::Instance();
    const std::optional<game::Goal> goal = store.goals.Current();
    if (!goal) Refuse(call.command, "there is no goal");
    const std::int32_t progress = store.goals.Progress(store.Levels());
    if (!game::Finished(*goal, progress))
        Refuse(call.command, "no goal is finished: " + Quote(goal->id) + " is at " +
                                 std::to_string(progress) + " of " + std::to_string(goal->target));
    // The goal bar shows its collect button from the frame after the goal finished.
    if (!call.sim.gestures().ScreenPointOf("goal")) call.sim.session().Frame();
    call.sim.gestures().Tap(Reach(call, "goal"));
}

void SetPanelOpen(CommandCall& call, bool open) {
    const game::SettingsPanel* panel =
        call.sim.session().runtime().scene().FindObjectOfType<game::SettingsPanel>();
    if (!panel) Refuse(call.command, "the scene has no settings panel");
    if (panel->isOpen() == open) {
        call.sim.session().Frame(); // already so: one frame, like a tap that changes nothing
    } else {
        call.sim.gestures().Tap(Reach(call, open ? "gear" : "close"));
    }
}

void Toggle(CommandCall& call) {
    const std::string& what = call.command.args[0];
    if (what != "sound" && what != "vibration")
        Refuse(call.command, Quote(what) + " is not sound or vibration");
    call.sim.gestures().Tap(Reach(call, what));
}

void ResetProgress(CommandCall& call) {
    // Both steps of the button: "Reset progress", then "Sure?"; the game starts afresh.
    const eng::Vec2 reset = Reach(call, "reset");
    call.sim.gestures().Tap(reset);
    call.sim.gestures().Tap(reset);
}

void Drag(CommandCall& call) {
    const eng::Vec2 from = Reach(call, call.command.args[0]);
    const eng::Vec2 to = Reach(call, call.command.args[1]);
    call.sim.gestures().Drag(from, to);
}

// The designer's slot tools act through the scene's MergeManager, then one frame passes.
template <typename F> void WithMergeManager(CommandCall& call, F use) {
    auto* merge = call.sim.session().runtime().scene().FindObjectOfType<game::MergeManager>();
    if (!merge) Refuse(call.command, "the scene has no MergeManager");
    use(*merge);
    call.sim.session().Frame();
}

void FillLine(CommandCall& call) {
    WithMergeManager(call, [&](game::MergeManager& merge) {
        const Command& c = call.command;
        game::GameManager* gm = game::GameManager::Instance();
        const long long slots =
            gm && gm->inputPanel
                ? static_cast<long long>(
                      gm->inputPanel->GetComponentsInChildren<game::ItemPanelCtr>(true).size())
                : 0;
        const long long rows = slots / 5;
        const long long row = IntegerArg(c.args[0]);
        if (row >= rows)
            Refuse(c, Quote(c.args[0]) + " is not a row of the workshop (rows 0 to " +
                          std::to_string(rows - 1) + ", five slots each)");
        merge.ShowLineMergeItem(static_cast<std::int32_t>(row), PartTypeArg(c, c.args[1]));
    });
}

void SetConfig(CommandCall& call) {
    auto* bracket = call.sim.session().runtime().scene().FindObjectOfType<game::ZhiJiaCtr>();
    if (!bracket) Refuse(call.command, "the scene has no ZhiJiaCtr");
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : bracket->RunSetConfig())
        rows.push_back(row);
    call.out << nlohmann::json{{"weaponWidth", rows}}.dump() << '\n';
}

void Screenshot(CommandCall& call) {
    // A picture of this moment, drawn off-screen at the session's screen size.
    game::GameSession& session = call.sim.session();
    const auto& screen = session.engine().screen();
    const std::string failure = game::TakeScreenshot(session, call.command.args[0], 1, screen.width(),
                                                     screen.height(), false, call.sim.designer());
    if (!failure.empty()) throw OutputError(call.command.line, "'screenshot': " + failure);
}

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
         if (!game::DataManager::Instance()->CanStartNewLawn())
             Refuse(call.command, "not every part is at level 4 yet: the New lawn button does not show");
         // The button shows from the frame after the last level was set.
         if (!call.sim.gestures().ScreenPointOf("new-lawn")) call.sim.session().Frame();
         const eng::Vec2 button = Reach(call, "new-lawn");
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
    {"settings-open", "", "settings-open",
     "tap the gear in the HUD's corner: the settings panel opens and the game's time stands still (the "
     "mower and the earnings wait) until it closes; while it is open, taps, buy and drags reach nothing "
     "behind it",
     nullptr, [](CommandCall& call) { SetPanelOpen(call, true); }},
    {"settings-close", "", "settings-close",
     "tap the panel's Close button (while it is closed: one frame, nothing else)", nullptr,
     [](CommandCall& call) { SetPanelOpen(call, false); }},
    {"toggle", "w", "toggle sound|vibration",
     "with the settings panel open (settings-open; the line stops while it is closed): tap its Sound or "
     "Vibration button: the switch flips and is stored (\"Sound\", \"Haptic\")",
     nullptr, Toggle},
    {"reset-progress", "", "reset-progress",
     "with the settings panel open (settings-open; the line stops while it is closed): tap its Reset "
     "progress button twice (\"Sure?\" in between): the progress is cleared (the sound and vibration "
     "switches and any key that is not progress stay) and the game starts afresh (time and frames from 0)",
     nullptr, ResetProgress},
    {"screenshot", "w", "screenshot FILE.png", "draw this moment off-screen and write it as a PNG", nullptr,
     Screenshot},
    {"state", "", "state", "print the state as one JSON line (docs/simulator.md lists its fields)", nullptr,
     [](CommandCall& call) { call.out << call.sim.state().State().dump() << '\n'; }},
    {"settings", "", "settings", "print every stored key with its value as one JSON line", nullptr,
     [](CommandCall& call) { call.out << call.sim.state().Settings().dump() << '\n'; }},
    {"quit", "", "quit", "stop here; later lines do not run", nullptr,
     [](CommandCall& call) { call.quit = true; }},
};

static_assert(TableProblem(kCommands).empty(),
              "every script line needs a name of its own, a usage and a run");

} // namespace

std::span<const CommandSpec> Commands() {
    return kCommands;
}

const CommandSpec* FindCommand(std::string_view name) {
    for (const CommandSpec& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

const CommandSpec& RequireCommand(const Command& c) {
    if (const CommandSpec* entry = FindCommand(c.name)) return *entry;
    throw ScriptError(c.line, "unknown command " + Quote(c.name) + " (--help lists the script lines)");
}

} // namespace sim
