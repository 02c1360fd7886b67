// The simulator's script: one command per line ('#' starts a comment). Lines are checked
// before they run; a bad one stops the script with its line number. The commands themselves
// are the entries of CommandTable.h.
#pragma once

#include "game/data/PartType.h"

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

/// The most game time one `run` line covers: a day (about a minute of computing).
inline constexpr double kMaxRunSeconds = 86400.0;
/// The most frames one `frames` line runs: a day at 60 frames a second.
inline constexpr long long kMaxFrames = 5'184'000;
/// Mower parts have levels 0 to 4; workshop parts 1 to 4.
inline constexpr int kHighestLv = 4;

struct Command {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

/// A script line that is not a known command with well-formed arguments, or that cannot act.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

/// A line that ran but whose file could not be written whole (a picture on a full disk): the
/// run stops with status 1, as for every output that cannot be written.
class OutputError : public ScriptError {
public:
    using ScriptError::ScriptError;
};

/// Parses and checks one line against the command table: its name, its arguments' kinds and the
/// limits the entry checks. An empty or comment-only line gives a command with an empty name.
Command ParseLine(const std::string& text, int line);

/// Stops the line: "line N: 'name': what".
[[noreturn]] void Refuse(const Command& c, const std::string& what);

/// The value of a checked integer argument; one too large for a long long gives its nearest end.
long long IntegerArg(const std::string& text);

/// The part type a checked line names: its code name (DaoPian) or its English name (blade).
game::PartType PartTypeArg(const Command& c, const std::string& name);

/// "blade (DaoPian)": the English word first, the name the state uses beside it.
std::string PartLabel(game::PartType t);

} // namespace sim
