/*
 * Turns the argument list into a DesktopOptions, or throws with a message naming what was wrong.
 * One pass over the arguments checks each value as it is read, and rules that involve two options
 * wait until the pass is over, so the order of options does not matter for them. A repeated option
 * with a value simply overwrites the earlier one. Nothing is opened or created here; the file
 * system is only asked whether a path is a folder.
 */
#include "apps/desktop/DesktopOptions.h"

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
    // from_chars skips no spaces and takes no plus sign, and it stops at the first character that
    // does not fit. For "12px" it reads 12 but p is not at the end, so the text is refused; a
    // number too big for int comes back as an error in ec.
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end || v < lo || v > hi)
        throw std::invalid_argument(option + ": " + Quote(text) + " is not " + what + " from " +
                                    std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

bool EndsWithPng(std::string name) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // More than four characters are needed, so a bare ".png" is refused while "a.PNG" passes.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

} // namespace

// The defaults and ranges in this text are typed by hand; keep them in step with the
// DesktopOptions initialisers and the limits passed to WholeNumber.
const char* DesktopUsage() {
    return R"txt(usage: mowforge [options]

The game in a window; the mouse is the finger. Esc or closing the window quits. Progress is
kept in the settings store ($XDG_DATA_HOME/mowforge/settings.db, or
~/.local/share/mowforge/settings.db when XDG_DATA_HOME is unset) and is there again at the next
start. The log goes to $XDG_STATE_HOME/mowforge/mowforge.log (~/.local/state/mowforge/ when
XDG_STATE_HOME is unset); the terminal shows only warnings and errors.

One copy of the game plays on a store at a time: a second one says the store is in use and exits
with status 3. A store that cannot be opened or written never stops play: the game plays on in
memory and says "Progress is not being saved" on screen and here. Exit status: 0 after play or a
picture, 1 when the game cannot start (no display, no assets, no picture), 2 for a wrong option.

Options:
  --assets DIR        the designer's assets folder to load (default: assets)
  --save FILE         keep progress in this store file instead of the player's own
  --memory            keep progress in memory only: a fresh start, nothing kept
  --size WxH          the window's (or the picture's) size in pixels, each side 16 to 8192
                      (default 540x1170, a phone held upright)
  --stats             print draw calls, triangles, tufts drawn, bytes sent to the GPU and frame
                      time once a second (once, after a screenshot)
  --lawn X,Z          another size for the whole lawn, in world units (default 10,20), as the
                      simulator's --lawn
  --screenshot FILE.png
                      no window and no X server: play --frames frames off-screen and write the
                      last one as a PNG; it plays on an empty store in memory unless --save is
                      given, so the player's own progress is never touched
  --frames N          with --screenshot: the frames played first, 1 to 100000 (default 90,
                      1.5 s of game time)
  --verbose           print every log line on the terminal, not only warnings and errors
  --help, -h          this text

Examples:
  mowforge                                      play, keeping progress
  mowforge --memory                             play a fresh game that is not kept
  mowforge --screenshot shot.png --frames 300   a picture after 5 s of play from a fresh start
)txt";
}

DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    bool framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the word after the option and moves i onto it, so the loop does not read it as
        // an option. Call it once per value. With "--frames" as the last word it throws "--frames:
        // needs a number of frames".
        auto value = [&](const char* what) -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + ": needs " + what);
            return args[++i];
        };
        // Parsing goes on after this, so a wrong option later in the line still throws even though
        // help was asked for.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--assets") {
            o.assets = value("a folder");
            if (!std::filesystem::is_directory(o.assets))
                throw std::invalid_argument("--assets: " + Quote(o.assets) + " is not a folder");
        } else if (a == "--save") {
            o.save = value("a file name");
            if (o.save->empty() || std::filesystem::is_directory(*o.save))
                throw std::invalid_argument("--save: " + Quote(*o.save) + " is not a file name");
        } else if (a == "--memory") {
            o.memory = true;
        } else if (a == "--screenshot") {
            o.screenshot = value("a file name ending in .png");
            if (!EndsWithPng(*o.screenshot))
                throw std::invalid_argument("--screenshot: " + Quote(*o.screenshot) +
                                            " does not end in .png; pictures are written as PNG only");
        } else if (a == "--frames") {
            o.frames = WholeNumber(a, value("a number of frames"), 1, 100000, "a number of frames");
            // Remembered separately because an explicit 90 looks the same as the default.
            framesGiven = true;
        } else if (a == "--size") {
            const std::string& v = value("a size WxH, e.g. 540x1170");
            // The split is at the first x: "540x1170" gives 540 and 1170, while "540x11x7" leaves
            // "11x7", which WholeNumber refuses. A capital X is not found.
            const size_t x = v.find('x');
            if (x == std::string::npos)
                throw std::invalid_argument("--size: " + Quote(v) + " is not WxH, e.g. 540x1170");
            o.width = WholeNumber(a, v.substr(0, x), 16, 8192, "a width in pixels");
            o.height = WholeNumber(a, v.substr(x + 1), 16, 8192, "a height in pixels");
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--lawn") {
            o.lawn = game::ParseLawnOption(value("a size X,Z, e.g. 250,250"));
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            // rfind from position 0 tests only the start of the word, which separates a stray file
            // name from a mistyped option.
            if (a.rfind("-", 0) != 0)
                throw std::invalid_argument(Quote(a) + " is not an option (the game takes no file or word)");
            throw std::invalid_argument("unknown option " + Quote(a));
        }
    }
    if (o.save && o.memory) throw std::invalid_argument("--save and --memory: choose one of them");
    if (framesGiven && !o.screenshot)
        throw std::invalid_argument("--frames: only with --screenshot FILE.png (the window plays until Esc)");
    return o;
}

} // namespace desktop
