// The simulator's script lines, one entry each. From an entry come the line's syntax check, its
// limits, its place in `--help` and what it does; a line that is not in the table is unknown, and
// an entry cannot be without what it does (the table is checked when it is compiled).
#pragma once

#include "apps/sim/Script.h"

#include <iosfwd>
#include <span>
#include <string_view>

namespace sim {

class Simulator;

/// What a line's `run` has at hand.
struct CommandCall {
    Simulator& sim;
    const Command& command;
    std::ostream& out; ///< where the lines that print write
    bool quit = false; ///< set by a line after which the script stops
};

struct CommandSpec {
    const char* name;
    /// One letter per argument, checked before the line runs: n number, i integer, p part type
    /// (PartTypeArg reads it), w word.
    const char* arguments;
    /// The line as the help and the errors show it: its name, then a word for each argument.
    const char* usage;
    /// What the line does, for `--help` (wrapped there; plain sentences, no line breaks).
    const char* help;
    /// The limits that need no game (a script file is refused whole before its first line
    /// runs): throws ScriptError, e.g. through Refuse. nullptr when the kinds say it all.
    void (*check)(const Command& c);
    /// What the line does once the scene has started: throws ScriptError when it cannot act.
    void (*run)(CommandCall& call);
    /// One letter per argument that may be left out, after those of `arguments` (kinds as
    /// there); the usage names each in brackets.
    const char* optional = "";
};

/// Every script line, in the order `--help` lists them.
std::span<const CommandSpec> Commands();
/// The entry of `name`, or nullptr.
const CommandSpec* FindCommand(std::string_view name);
/// The entry of the line's command; ScriptError "unknown command" when the table has none.
const CommandSpec& RequireCommand(const Command& c);

/// What is wrong with a table, or "" when nothing is: every entry has a name of its own, argument
/// kinds of the four letters, a usage that starts with the name and has a word per argument (the
/// optional ones too), a help text and a run.
constexpr std::string_view TableProblem(std::span<const CommandSpec> table) {
    for (size_t i = 0; i < table.size(); ++i) {
        const CommandSpec& c = table[i];
        if (!c.name || !*c.name) return "an entry has no name";
        if (!c.run) return "an entry has no run";
        if (!c.arguments || !c.optional) return "an entry has no argument kinds";
        if (!c.help || !*c.help) return "an entry has no help";
        for (size_t j = 0; j < i; ++j)
            if (std::string_view(table[j].name) == c.name) return "two entries have the same name";
        const std::string_view kinds = c.arguments, optional = c.optional;
        if (kinds.find_first_not_of("nipw") != std::string_view::npos ||
            optional.find_first_not_of("nipw") != std::string_view::npos)
            return "an entry has an argument kind other than n, i, p and w";
        const std::string_view usage = c.usage ? c.usage : "";
        const std::string_view name = c.name;
        if (usage.substr(0, name.size()) != name || (usage.size() > name.size() && usage[name.size()] != ' '))
            return "an entry's usage does not start with its name";
        size_t words = 1;
        for (char ch : usage)
            words += ch == ' ';
        if (words != kinds.size() + optional.size() + 1)
            return "an entry's usage does not name each argument";
    }
    return "";
}

} // namespace sim
