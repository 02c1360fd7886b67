// The simulator's script: one command per line ('#' starts a comment). Lines are checked
// before they run; a bad one stops the script with its line number.
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

struct Command {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

/// A script line that is not a known command with well-formed arguments.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

/// Parses one line; an empty or comment-only line gives a command with an empty name.
Command ParseLine(const std::string& text, int line);

} // namespace sim
