#include "apps/sim/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace sim {

namespace {

struct Syntax {
    const char* name;
    const char* args; ///< one letter per argument: n number, i integer, w word
};

const Syntax kCommands[] = {
    {"run", "n"},     {"frames", "i"},    {"tap", ""},         {"level", "wi"},   {"money", "i"},
    {"state", ""},    {"settings", ""},   {"quit", ""},        {"buy", ""},       {"drag", "ww"},
    {"down", "nn"},   {"move", "nn"},     {"up", "nn"},        {"fill-all", "i"}, {"fill-line", "iw"},
    {"clear-3d", ""}, {"set-config", ""}, {"screenshot", "w"},
};

bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    size_t used = 0;
    try {
        const double v = std::stod(s, &used);
        return used == s.size() && std::isfinite(v);
    } catch (const std::exception&) {
        return false;
    }
}

bool IsInteger(const std::string& s) {
    std::int32_t v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    return !s.empty() && ec == std::errc() && p == end;
}

} // namespace

Command ParseLine(const std::string& text, int line) {
    Command c;
    c.line = line;
    std::string body = text.substr(0, text.find('#'));
    std::istringstream words(body);
    std::string word;
    if (!(words >> c.name)) return Command{line, "", {}};
    while (words >> word)
        c.args.push_back(word);
    for (const Syntax& s : kCommands) {
        if (c.name != s.name) continue;
        const std::string kinds = s.args;
        if (c.args.size() != kinds.size())
            throw ScriptError(line, "'" + c.name + "' takes " + std::to_string(kinds.size()) +
                                        " argument(s), got " + std::to_string(c.args.size()));
        for (size_t i = 0; i < kinds.size(); ++i) {
            const bool ok = kinds[i] == 'n'   ? IsNumber(c.args[i])
                            : kinds[i] == 'i' ? IsInteger(c.args[i])
                                              : true;
            if (!ok)
                throw ScriptError(line, "'" + c.name + "': '" + c.args[i] + "' is not " +
                                            (kinds[i] == 'n' ? "a number" : "an integer"));
        }
        return c;
    }
    throw ScriptError(line, "unknown command '" + c.name + "'");
}

} // namespace sim
