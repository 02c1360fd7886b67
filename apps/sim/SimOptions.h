// The simulator's command line.
#pragma once

#include "apps/common/OptionTable.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sim {

struct SettingOverride {
    enum class Kind { Int, Float, Text } kind;
    std::string key;
    std::string value;
};

struct SimOptions {
    std::string assets = "assets";
    std::optional<std::string> save; ///< SQLite store file; in memory without it
    std::uint64_t seed = 1;
    float fps = 60.0f;
    std::optional<std::string> script; ///< "-" for standard input
    std::optional<double> seconds;
    std::vector<SettingOverride> overrides;
    std::optional<eng::Vec2> lawn;
    std::optional<std::string> report; ///< SVG file of the balance report
    std::optional<std::string> log;    ///< every log line goes to this file as it is written
    bool verbose = false;              ///< every log line also goes to stderr
    bool stats = false;                ///< draw every frame off-screen; the state's `stats` tells the cost
    std::optional<std::pair<int, int>> screen; ///< pixels of the screen (and of screenshots)
    std::optional<std::string> audio;          ///< WAV file of the mix, rendered in step with game time
    std::optional<int> seeds;                  ///< the balance report over seeds 1 to N
    bool pacing = false;                       ///< the balance report ends with its pacing figures
    double away = 0.0;     ///< seconds since the stored time of last play at the start (negative: set back)
    bool designer = false; ///< pictures show the designer's overlay
    std::string language = "en"; ///< the words on screen; English unless told, whatever the machine's
    bool help = false;
};

/// One command-line option: from it come its parsing and its place in `--help`.
using OptionSpec = game::OptionEntry<SimOptions>;

/// Every option, in the order `--help` lists them.
std::span<const OptionSpec> SimOptionTable();

/// Parses the arguments; throws std::invalid_argument with a message naming the bad option.
/// A store override must name a key of the game's store with a value of its kind.
SimOptions ParseSimOptions(const std::vector<std::string>& args);

/// The usage text: every option, every script line and every store key, each in a sentence.
const std::string& SimUsage();

} // namespace sim
