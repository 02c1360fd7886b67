/*
 * Builds the simulator's help text by joining fixed prose with sections generated from the option
 * table, the command table and the list of stored keys. An entry added to one of those tables
 * reaches the help without an edit here, while the part types and the examples are literals to
 * keep in step by hand. The sections are put together in one place, on the first request, and
 * later requests get the same string.
 */
#include "apps/common/HelpText.h"
#include "apps/sim/CommandTable.h"
#include "apps/sim/SimOptions.h"
#include "game/data/StoredKeys.h"

#include <algorithm>

namespace sim {

namespace {

// Every option and script line in a sentence; what the designer reads before the first run.
constexpr const char* kIntro = R"txt(usage: mowforge-sim [options]

The game without a window, at a fixed step: every frame is 1/fps seconds of game time, and the
same seed and script play the same run. With no --script, --seconds or --report it plays forever
in real time and prints one state line a second (game time, money, levels, tufts cut) until
Ctrl-C.
)txt";

// The literal opens with a line break, which leaves a blank line after the section before it; the
// other literals that follow a section do the same.
constexpr const char* kScriptHead = R"txt(
Script lines (one per line; '#' starts a comment; a bad line stops the script with its number
and status 2; only state, settings and set-config print):
)txt";

constexpr const char* kPartTypes = R"txt(
Part types (PART): DaoPian or blade, ZhiJia or bracket, LunTai or tyre, TuiJinQi or thruster,
YinQing or engine, and None (an empty slot).
)txt";

constexpr const char* kExamples = R"txt(
Examples:
  mowforge-sim --seconds 60
      one minute of game time from a fresh store; the final state on one line
  printf 'money 1000\nbuy\ndrag 0 lawn\nrun 2\nstate\n' | mowforge-sim --script -
      buy a part, drop it on the mower, print the state two seconds later
  mowforge-sim --set-int daopian=3 --set-int Money=5000 --seconds 30
      start as a saved game with the blade at level 3 and 5000 money
  mowforge-sim --report balance.svg --seconds 3600
      an hour of greedy play, charted (about ten seconds)
  mowforge-sim --report balance.svg --seconds 3600 --seeds 20 --pacing
      an hour of greedy play on each of seeds 1 to 20, one line a seed (about three minutes), then
      the pacing: the median lawns, the longest waits for a purchase and between goals
)txt";

std::string OptionsSection() {
    return "\n" + game::OptionsHelp(SimOptionTable());
}

std::string ScriptSection() {
    std::string out = kScriptHead;
    // Entries come out in the table's own order, so reordering the table reorders the help.
    for (const CommandSpec& c : Commands())
        out += game::HelpEntry(c.usage, c.help);
    return out;
}

std::string KeysSection() {
    std::string out =
        "\nStore keys (--set-int, --set-float, --set-text; case matters; the state field beside):\n";
    // The columns as wide as their longest entry and a gap, so no name is cut.
    size_t keyWidth = 0, kindWidth = 0;
    // Two passes are needed: the widths must be known from all keys before the first row can be
    // padded.
    for (const game::StoredKey& k : game::StoredKeys()) {
        keyWidth = std::max(keyWidth, k.key.size() + 1);
        kindWidth = std::max(kindWidth, game::KindName(k.kind).size() + 2);
    }
    for (const game::StoredKey& k : game::StoredKeys()) {
        std::string head = "  " + std::string(k.key);
        // Pads to where the kind starts. With a longest key of 8 characters keyWidth is 9, so
        // every kind starts at offset 2 + 9 = 11; with a longest kind of 5, kindWidth is 7 and the
        // meanings start at offset 18.
        head.resize(2 + keyWidth, ' ');
        head += game::KindName(k.kind);
        head.resize(2 + keyWidth + kindWidth, ' ');
        std::string meaning(k.meaning);
        if (!k.stateField.empty()) meaning += " (state: " + std::string(k.stateField) + ")";
        out += game::Wrapped(head, meaning);
    }
    return out;
}

} // namespace

const std::string& SimUsage() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid for callers.
    static const std::string text =
        std::string(kIntro) + OptionsSection() + ScriptSection() + kPartTypes + KeysSection() + kExamples;
    return text;
}

} // namespace sim
