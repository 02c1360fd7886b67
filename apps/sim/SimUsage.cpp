/*
 * Builds the text printed as the simulator's help. Two fixed blocks, the options with the script
 * lines and the examples, stand around a section generated from the game's table of stored keys.
 * SimUsage joins the three once and hands out the same string from then on. A key added to the
 * table therefore shows up without an edit here, whereas the fixed blocks are plain text: a new
 * option, a changed limit or a new script line must be written into them by hand to stay in step
 * with the code that parses and runs them.
 */
#include "apps/sim/Script.h"
#include "apps/sim/SimOptions.h"
#include "game/data/StoredKeys.h"

#include <sstream>

namespace sim {

namespace {

// Every option and script line in a sentence; what the designer reads before the first run.
constexpr const char* kOptions = R"txt(usage: mowforge-sim [options]

The game without a window, at a fixed step: every frame is 1/fps seconds of game time, and the
same seed and script play the same run. With no --script, --seconds or --report it plays forever
in real time and prints one state line a second (game time, money, levels, tufts cut) until
Ctrl-C.

Options:
  --assets DIR        the designer's assets folder to load (default: assets)
  --save FILE         keep progress in this SQLite store file, as the desktop game does; a damaged
                      file is set aside as FILE.corrupt-TIME (said on stderr) and a fresh store
                      takes its place (default: in memory). One run per file: a second one
                      says FILE is in use and exits with status 3. A file that cannot be opened
                      or written leaves the run playing on in memory with "Progress is not
                      being saved: REASON" on stderr (and in the state's saveError); status 0
  --memory            keep progress in memory only, so every run starts afresh (the default)
  --seed N            the seed of every random draw (default 1)
  --fps N             frames per second of game time, 1 to 1000 (default 60)
  --script FILE       run the script lines of FILE, or of standard input with '-' (then each
                      line runs as it arrives); a file is checked whole before its first line runs
  --seconds S         without a script: play S seconds of game time (0 to 10000000) and print
                      the final state as one JSON line
  --set-int KEY=N     put an integer into the store before the scene loads, as a saved game
                      would hold it (repeatable; the keys are listed below)
  --set-float KEY=X   the same for a float key
  --set-text KEY=T    the same for a text key
  --lawn X,Z          make the whole lawn X by Z units (tufts, surface, turn markers); each side
                      above 0 and at most 10000
  --report FILE.svg   with --seconds S: a greedy player buys, merges, upgrades and discards for S
                      seconds; writes a chart of money and part levels over time to FILE.svg and
                      prints the final state with allMaxTime (when every part was at level 4)
  --stats             draw every frame off-screen at the screen's size, as a phone would, and
                      give the last frame's cost in the state's stats: drawCalls, triangles,
                      grassTufts, grassDrawn (after culling), bytesUploaded (to the GPU)
  --screen WxH        the phone's screen in pixels (default 1080x2340), for pictures and taps
  --audio FILE.wav    write the game's sound to FILE.wav as it plays (mono, 16-bit PCM at 44100
                      Hz), mixed in step with game time by the same mixer as the game's
                      and the game times of the player's purchases and merges
  --seeds N           with --report: play seeds 1 to N (1 to 1000), each from an empty store,
                      print one JSON line per seed ({"seed", "allMaxAt": seconds or null,
                      "purchases", "merges": game times}) and chart the median and spread
  --log FILE          write every log line to FILE as it happens (a state's log field counts
                      repeated lines instead: "line (x12)")
  --verbose           write every log line to standard error as well
  --help, -h          this text

Script lines (one per line; '#' starts a comment; a bad line stops the script with its number
and status 2; only state, settings and set-config print):
  run S               play S seconds of game time (0 to 86400, a day)
  frames N            play N frames (0 to 5184000, a day at 60 fps)
  tap                 tap the lawn: the mower and its earnings speed up for a while
  level PART LV       set the mower's PART to level LV (0 to 4) as an upgrade does: the model,
                      the speed and the cut width follow, and a tyre, thruster or engine boosts
  money N             set the money to N, any integer up to 2147483647 (the largest amount)
  buy                 tap the buy button: the price is paid and a level-1 part lands in the
                      first free slot (while the button is hidden, one frame passes and no more)
  drag FROM TO        press on FROM, move to TO and release there, over 10 frames; a target is
                      a slot index (0 to 14, in the order of the state's slots), lawn (a part
                      dropped there upgrades the mower), trash (the part is thrown away) or none
                      (off screen); while the speed boost hides the workshop its slots and the
                      trash cannot be reached, and the line says so
  down X Y            press the finger at X, Y: fractions of the screen from 0 to 1, X from the
                      left edge, Y from the top edge (0.5 0.3 is over the lawn); one frame
  move X Y            move the pressed finger there; one frame
  up X Y              release the finger there; one frame
  cancel              the system takes the touch away (a call, focus lost): the gesture ends
                      without a release and a carried part goes back to its slot; one frame
  fill-all LV         designer's tool: fill the slots with every part type at levels 1 to LV
                      (1 to 4), five types one after the other, as far as the slots go
  fill-line ROW PART  designer's tool: fill workshop row ROW (0 to 2, five slots each) with PART
                      at levels 0 to 4
  clear-3d            designer's tool: remove the 3D models shown in the slots (the slots keep
                      their parts)
  set-config          the bracket calibration: recompute the cut-width table for every blade
                      level from the bracket's arm tips and print it as {"weaponWidth": rows};
                      it leaves the bracket at level 0
  settings-open       tap the gear in the HUD's corner: the settings panel opens and the game's
                      time stands still (the mower and the earnings wait) until it closes
  settings-close      tap the panel's Close button
  toggle WHAT         tap the panel's Sound or Vibration button (WHAT: sound or vibration): the
                      switch flips and is stored ("Sound", "Haptic")
  reset-progress      tap the panel's Reset progress button twice ("Sure?" in between): every
                      stored key is cleared and the game starts afresh (time and frames from 0)
  screenshot FILE.png draw this moment off-screen and write it as a PNG
  state               print the state as one JSON line (docs/simulator.md lists its fields)
  settings            print every stored key with its value as one JSON line
  quit                stop here; later lines do not run

Part types (PART): DaoPian or blade, ZhiJia or bracket, LunTai or tyre, TuiJinQi or thruster,
YinQing or engine, and None (an empty slot).
)txt";

// Kept apart from the options so that the generated key section can stand between the two. As a
// raw string it keeps each \n of the printf line as a backslash and an n, which is what the reader
// has to type in a shell. The line break right after the opening bracket is part of the text and
// gives the blank line above "Examples:".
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
  mowforge-sim --report balance.svg --seconds 3600 --seeds 20
      an hour of greedy play on each of seeds 1 to 20, one line a seed (about three minutes)
)txt";

// `text` in lines of at most 96 characters, the first after `head`, the others indented like it.
std::string Wrapped(const std::string& head, const std::string& text) {
    // Counts chars, not glyphs, and includes the head or the indent that takes its place.
    constexpr size_t kWidth = 96;
    std::string out = head, word;
    // The length of the line being built. While it equals head.size() the line has no word yet,
    // and both tests in the loop use this to tell a line's first word from the later ones.
    size_t column = head.size();
    // Reading word by word splits at any white space, so line breaks and runs of spaces in `text`
    // end up as single spaces or as new breaks.
    std::istringstream words(text);
    while (words >> word) {
        // The 1 is the space before the word: at column 90 a word of 5 gives 96 and still fits,
        // one of 6 gives 97 and moves to the next line. The first word of a line is exempt, so a
        // word too long for any line runs past the width and does not leave an empty line before
        // it.
        if (column > head.size() && column + 1 + word.size() > kWidth) {
            out += "\n" + std::string(head.size(), ' ');
            // Back to the "no word yet" state; the word added below then follows the indent
            // without an extra space.
            column = head.size();
        } else if (column > head.size()) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    // The line break is added even when there were no words, so the head still gets a line of its
    // own.
    return out + "\n";
}

// Lays the keys out in three columns: the key from column 2, its kind from column 12 and its
// meaning from column 21. The order is that of the table.
std::string KeysSection() {
    std::string out =
        "\nStore keys (--set-int, --set-float, --set-text; case matters; the state field beside):\n";
    for (const game::StoredKey& k : game::StoredKeys()) {
        std::string head = "  " + std::string(k.key);
        // Pads with spaces up to the next column: "  Money" has 7 characters and gets 5 more.
        // resize also cuts, so a key has to stay within 9 characters to be shown whole with a gap
        // after it; a longer table key needs wider columns here.
        head.resize(12, ' ');
        head += game::KindName(k.kind);
        // The kind has the 9 characters from 12 to 20, of which one should stay free as the gap.
        // Every head is now exactly 21 long, so Wrapped has 75 characters a line for the meaning
        // and indents the following lines to the same column.
        head.resize(21, ' ');
        std::string meaning(k.meaning);
        // An empty stateField means there is no field to point to, so the bracketed note is left
        // out.
        if (!k.stateField.empty()) meaning += " (state: " + std::string(k.stateField) + ")";
        // The note is joined to the meaning before wrapping, so it counts towards the width and
        // may itself be broken over two lines.
        out += Wrapped(head, meaning);
    }
    return out;
}

} // namespace

const std::string& SimUsage() {
    // A function-local static is built at the first call, and by one thread only if several arrive
    // together. The reference returned stays valid until the program's static objects are
    // destroyed, so callers need no copy.
    static const std::string text = std::string(kOptions) + KeysSection() + kExamples;
    return text;
}

} // namespace sim
