// The desktop game's command line: every option checked, with a message that says what to type.
#pragma once

#include "engine/math/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct DesktopOptions {
    std::string assets = "assets";
    std::optional<std::string> save;       ///< the settings store file; the player's own store without it
    bool memory = false;                   ///< progress in memory only
    std::optional<std::string> screenshot; ///< a PNG rendered off-screen instead of a window
    int frames = 90;                       ///< frames played before the screenshot
    bool framesGiven = false;              ///< --frames was on the command line
    int width = 540, height = 1170;        ///< portrait, about 9 : 19.5
    bool sizeGiven = false;                ///< --size chose it; else the window fits the screen
    bool stats = false;
    std::optional<eng::Vec2> lawn;         ///< another size for the whole lawn (x by z)
    std::optional<std::string> exportTo;   ///< a copy of the progress written to this file, no window
    std::optional<std::string> importFrom; ///< the progress replaced by the copy in this file, no window
    bool designer = false;                 ///< the designer's view from the start, on a store in memory
    bool verbose = false;                  ///< every log line on the terminal, not only the errors
    std::optional<std::string> language;   ///< the words' language; else the setting or the system's
    bool help = false;
};

/// Parses the arguments; throws std::invalid_argument with a message naming the bad option.
DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args);

/// The usage text: every option and the keys of the window.
const char* DesktopUsage();

} // namespace desktop
