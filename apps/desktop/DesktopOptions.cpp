/*
 * Turns the command line into a checked DesktopOptions and builds the help text, both from the one
 * table kOptions, so an entry added there is parsed and listed alike. The setters in the table
 * check single values and throw std::invalid_argument naming the option. ParseDesktopOptions then
 * refuses combinations that contradict each other, which a single setter cannot see. main prints
 * the message of a throw and exits with status 2.
 */
#include "apps/desktop/DesktopOptions.h"

#include "apps/common/DesignerPanel.h"
#include "apps/common/OptionTable.h"
#include "apps/common/OptionValues.h"
#include "apps/common/Quote.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <stdexcept>

namespace desktop {

namespace {

using game::Quote;

// A whole number from `lo` to `hi`, or an error naming the option and what it counts.
int WholeNumber(const std::string& option, const std::string& text, int lo, int hi, const std::string& what) {
    int v = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and reports overflow through ec. The test p
    // != end catches leftovers: "90x" stops at the x and is refused, and "99999999999" comes back
    // out of range. Both bounds are themselves allowed, so a side of 16 or 8192 passes.
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end || v < lo || v > hi)
        throw std::invalid_argument(option + ": " + Quote(text) + " is not " + what + " from " +
                                    std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

// Works on its own lower-cased copy, so "Shot.PNG" passes and the caller's spelling is kept. A
// bare ".png" has exactly 4 characters and fails the length test. The lambda takes unsigned char
// because tolower is undefined for negative values, which bytes outside ASCII can be.
bool EndsWithPng(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// Every option once, in the order the help lists them.
const game::OptionEntry<DesktopOptions> kOptions[] = {
    {"--assets", nullptr, "DIR", "a folder", "the designer's assets folder to load (default: assets)",
     [](DesktopOptions& o, const std::string&, const std::string& v) {
         if (!std::filesystem::is_directory(v))
             throw std::invalid_argument("--assets: " + Quote(v) + " is not a folder");
         o.assets = v;
     }},
    {"--save", nullptr, "FILE", "a file name", "keep progress in this store file instead of the player's own",
     [](DesktopOptions& o, const std::string&, const std::string& v) {
         // A name that does not exist yet passes; only an empty one or an existing folder is
         // refused.
         if (v.empty() || std::filesystem::is_directory(v))
             throw std::invalid_argument("--save: " + Quote(v) + " is not a file name");
         o.save = v;
     }},
    {"--memory", nullptr, nullptr, nullptr, "keep progress in memory only: a fresh start, nothing kept",
     [](DesktopOptions& o, const std::string&, const std::string&) { o.memory = true; }},
    {"--size", nullptr, "WxH", "a size WxH, e.g. 540x1170",
     "the window's (or the picture's) size in pixels, each side 16 to 8192 (default: a window of the "
     "shape of a phone held upright, 9 by 19.5, as tall as 90% of the screen's work area allows; a "
     "picture of 540x1170)",
     [](DesktopOptions& o, const std::string& a, const std::string& v) {
         // The first x splits the value: "540x1170" gives "540" and "1170". A second x stays in
         // the height, so "540x1170x2" fails in WholeNumber on "1170x2", and "x1170" fails on an
         // empty width. A capital X does not count as the separator.
         const size_t x = v.find('x');
         if (x == std::string::npos)
             throw std::invalid_argument("--size: " + Quote(v) + " is not WxH, e.g. 540x1170");
         o.width = WholeNumber(a, v.substr(0, x), 16, 8192, "a width in pixels");
         o.height = WholeNumber(a, v.substr(x + 1), 16, 8192, "a height in pixels");
         // Kept apart from the numbers because 540x1170 typed by the player equals the defaults:
         // with the flag set, main opens the window at exactly that size instead of fitting it to
         // the screen.
         o.sizeGiven = true;
     }},
    {"--stats", nullptr, nullptr, nullptr,
     "print draw calls, triangles, tufts drawn, bytes sent to the GPU and frame time once a second (once, "
     "after a screenshot)",
     [](DesktopOptions& o, const std::string&, const std::string&) { o.stats = true; }},
    {"--lawn", nullptr, "X,Z", "a size X,Z, e.g. 250,250",
     "another size for the whole lawn, in world units (default 10,20), as the simulator's --lawn",
     [](DesktopOptions& o, const std::string&, const std::string& v) { o.lawn = game::ParseLawnOption(v); }},
    {"--screenshot", nullptr, "FILE.png", "a file name ending in .png",
     "no window and no X server: play --frames frames off-screen and write the last one as a PNG; it "
     "plays on an empty store in memory unless --save is given, so the player's own progress is never "
     "touched",
     [](DesktopOptions& o, const std::string&, const std::string& v) {
         if (!EndsWithPng(v))
             throw std::invalid_argument("--screenshot: " + Quote(v) +
                                         " does not end in .png; pictures are written as PNG only");
         o.screenshot = v;
     }},
    {"--frames", nullptr, "N", "a number of frames",
     "with --screenshot: the frames played first, 1 to 100000 (default 90, 1.5 s of game time)",
     [](DesktopOptions& o, const std::string& a, const std::string& v) {
         o.frames = WholeNumber(a, v, 1, 100000, "a number of frames");
         // Lets ParseDesktopOptions tell a typed --frames 90 from the default 90, so it can refuse
         // the option without --screenshot whatever the number.
         o.framesGiven = true;
     }},
    {"--export", nullptr, "FILE", "a file name",
     "no window: write a copy of the progress (never the settings) in the store (--save's or the "
     "player's own) to FILE, to keep or to load elsewhere",
     [](DesktopOptions& o, const std::string&, const std::string& v) {
         // An existing file passes this check, so a name already in use is not refused here.
         if (v.empty() || std::filesystem::is_directory(v))
             throw std::invalid_argument("--export: " + Quote(v) + " is not a file name");
         o.exportTo = v;
     }},
    {"--import", nullptr, "FILE", "a file name",
     "no window: replace the progress in the store (--save's or the player's own) by the copy in FILE "
     "(a file --export or the page's \"Save a copy\" wrote, or its text code); a copy that cannot be "
     "taken whole is refused with status 2 and nothing changed",
     [](DesktopOptions& o, const std::string&, const std::string& v) {
         // Only the empty name is caught at this point; a file that cannot be read shows when the
         // copy command runs, as status 1 rather than 2.
         if (v.empty()) throw std::invalid_argument("--import: " + Quote(v) + " is not a file name");
         o.importFrom = v;
     }},
    {"--verbose", nullptr, nullptr, nullptr,
     "print every log line on the terminal, not only warnings and errors",
     [](DesktopOptions& o, const std::string&, const std::string&) { o.verbose = true; }},
    {"--designer", nullptr, nullptr, nullptr,
     "start in the designer's view: the grass outline (green), the lane path and its waypoints, the "
     "mower's turn path, the turn markers (the active one red), the end markers, the checkpoint, the "
     "blades' volumes, the cut width and the camera's locked height drawn over the game (D shows or hides "
     "it; also on a --screenshot), with its panel of keys (listed below): a free camera, pause, one frame "
     "and a time scale, the design-time tools, and a click that shows an object's behaviours and fields; "
     "it plays on an empty store in memory unless --save is given",
     [](DesktopOptions& o, const std::string&, const std::string&) { o.designer = true; }},
    {"--language", nullptr, "CODE", "a language code",
     "speak this language: en, es, fr, de or pt (default: the language chosen in the settings, or with "
     "\"auto\" there the system's from LANGUAGE, LC_ALL or LANG, English when none of those is one of "
     "them)",
     [](DesktopOptions& o, const std::string&, const std::string& v) {
         o.language = game::ParseLanguageOption(v);
     }},
    {"--help", "-h", nullptr, nullptr, "this text",
     [](DesktopOptions& o, const std::string&, const std::string&) { o.help = true; }},
};

// The exit statuses and paths told here are plain text, not derived from the code, so a change to
// the returns in main needs one here too. The blank line at the end separates the text from the
// option list that follows it.
constexpr const char* kIntro = R"txt(usage: mowforge [options]

The game in a window; the mouse is the finger. Esc or closing the window quits; D shows or hides
the designer's view (see --designer). Progress is
kept in the settings store ($XDG_DATA_HOME/mowforge/settings.db, or
~/.local/share/mowforge/settings.db when XDG_DATA_HOME is unset) and is there again at the next
start. The log goes to $XDG_STATE_HOME/mowforge/mowforge.log (~/.local/state/mowforge/ when
XDG_STATE_HOME is unset); the terminal shows only warnings and errors.

One copy of the game plays on a store at a time: a second one says the store is in use and exits
with status 3. A store that cannot be opened or written never stops play: the game plays on in
memory and says "Progress is not being saved" on screen and here. Exit status: 0 after play or a
picture, 1 when the game cannot start (no display, no assets, no picture), 2 for a wrong option
(and for a copy --import refuses).

)txt";

// The line break right after the opening parenthesis is part of the string and makes the blank
// line after the option list; kExamples starts the same way.
constexpr const char* kDesignerKeys = R"txt(
Keys of the designer's view (listed on screen too; the tools act on the running game, in memory,
until S writes what they changed to the files under --assets; with the free camera on, drags
orbit it and do not reach the workshop; a click anywhere shows what lies under the pointer):
)txt";

constexpr const char* kExamples = R"txt(
Examples:
  mowforge                                      play, keeping progress
  mowforge --memory                             play a fresh game that is not kept
  mowforge --screenshot shot.png --frames 300   a picture after 5 s of play from a fresh start
  mowforge --export progress.json               keep a copy of the progress
  mowforge --import progress.json               play on from that copy (on this or another computer)
)txt";

} // namespace

const char* DesktopUsage() {
    // Built on the first call and kept in a static, so the returned pointer stays valid after the
    // function returns; a local string would leave the caller with a dangling one.
    static const std::string text = kIntro + game::OptionsHelp<DesktopOptions>(kOptions) + kDesignerKeys +
                                    game::DesignerPanelHelp() + kExamples;
    return text.c_str();
}

DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    // Every argument is read before the combinations are checked, so their order does not matter:
    // "--frames 300 --screenshot shot.png" is accepted just like the reverse.
    game::ApplyOptions<DesktopOptions>(kOptions, args, o,
                                       "is not an option (the game takes no file or word)");
    if (o.save && o.memory) throw std::invalid_argument("--save and --memory: choose one of them");
    // main looks at exportTo first, so without this check an --import given along with --export
    // would be dropped without a word.
    if (o.exportTo && o.importFrom) throw std::invalid_argument("--export and --import: choose one of them");
    // At most one of the two is set by now, so the message names the option that was typed. --save
    // is allowed with both: it picks the store file to copy from or into.
    if ((o.exportTo || o.importFrom) && (o.memory || o.screenshot))
        throw std::invalid_argument(std::string(o.exportTo ? "--export" : "--import") +
                                    ": works on a store file, not with --memory or --screenshot");
    if (o.framesGiven && !o.screenshot)
        throw std::invalid_argument("--frames: only with --screenshot FILE.png (the window plays until Esc)");
    // --screenshot and --designer without --save are accepted together or alone: StorePath in main
    // then gives no path, and the session plays on a store in memory.
    return o;
}

} // namespace desktop
