/*
 * Turns a line of script text into a checked Command and reads values back out of its arguments.
 * ParseLine cuts the comment, splits on white space, finds the command's entry, then checks the
 * argument count, the kinds and last the entry's own limits, throwing ScriptError at the first
 * problem. Arguments stay text in the Command; IntegerArg converts them later and relies on those
 * checks having passed. One table of part names serves both reading and printing.
 */
#include "apps/sim/Script.h"

#include "apps/common/Quote.h"
#include "apps/sim/CommandTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <sstream>

namespace sim {

namespace {

struct PartName {
    game::PartType type;
    const char* english;
};
// PartLabel takes the first row of a type, so putting tire before tyre would change what it
// prints. The English words must be lower case, because FindPartType lowers the input before
// comparing.
const PartName kPartNames[] = {
    {game::PartType::DaoPian, "blade"},     {game::PartType::ZhiJia, "bracket"},
    {game::PartType::LunTai, "tyre"},       {game::PartType::LunTai, "tire"},
    {game::PartType::TuiJinQi, "thruster"}, {game::PartType::YinQing, "engine"},
    {game::PartType::None, "none"},
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return s;
}

std::optional<game::PartType> FindPartType(const std::string& name) {
    // The code name must match in exact case, while the English word may come in any: Blade is
    // found as blade.
    for (const PartName& p : kPartNames)
        if (game::EnumName(p.type) == name || Lower(name) == p.english) return p.type;
    return std::nullopt;
}

bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    size_t used = 0;
    try {
        const double v = std::stod(s, &used);
        // stod stops at the first character it cannot use, so 5x is refused with used at 1 of 2.
        // It also reads inf and nan, which the finite test refuses; a value too large for a double
        // throws instead.
        return used == s.size() && std::isfinite(v);
    } catch (const std::exception&) {
        return false;
    }
}

// Any whole number as written, however long: its size is checked against the line's range.
bool IsInteger(const std::string& s) {
    // One leading sign is skipped. In +-5 the first other character is at 2, so digits stays 0 and
    // the sign fails the digit test, as a lone minus does.
    const size_t digits = s.find_first_not_of("+-") == 1 ? 1 : 0;
    return s.size() > digits && s.find_first_not_of("0123456789", digits) == std::string::npos;
}

std::string ArgProblem(char kind, const std::string& arg) {
    switch (kind) {
    case 'n':
        return IsNumber(arg) ? "" : game::Quote(arg) + " is not a number";
    case 'i':
        return IsInteger(arg) ? "" : game::Quote(arg) + " is not an integer";
    case 'p':
        return FindPartType(arg)
                   ? ""
                   : game::Quote(arg) + " is not a part type (DaoPian blade, ZhiJia bracket, LunTai tyre, "
                                        "TuiJinQi thruster, YinQing engine, or None)";
    default:
        return "";
    }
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
    const CommandSpec& entry = RequireCommand(c);
    const std::string_view required = entry.arguments;
    // One letter per argument, required ones first, so kinds[i] describes args[i]; the count check
    // below keeps that index in range.
    const std::string kinds = std::string(required) + entry.optional;
    if (c.args.size() < required.size() || c.args.size() > kinds.size()) {
        const std::string count = required.size() == kinds.size() ? std::to_string(kinds.size())
                                                                  : std::to_string(required.size()) + " to " +
                                                                        std::to_string(kinds.size());
        throw ScriptError(line, "'" + c.name + "' takes " + count + " argument(s), got " +
                                    std::to_string(c.args.size()) + " (" + entry.usage + ")");
    }
    for (size_t i = 0; i < c.args.size(); ++i)
        if (const std::string problem = ArgProblem(kinds[i], c.args[i]); !problem.empty())
            throw ScriptError(line, kinds[i] == 'p' ? problem : "'" + c.name + "': " + problem);
    // The limits that need no game, so a script file is refused whole.
    if (entry.check) entry.check(c);
    return c;
}

[[noreturn]] void Refuse(const Command& c, const std::string& what) {
    throw ScriptError(c.line, "'" + c.name + "': " + what);
}

long long IntegerArg(const std::string& s) {
    long long v = 0;
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    const char* begin = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
    const auto [p, ec] = std::from_chars(begin, s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range) return s[0] == '-' ? LLONG_MIN : LLONG_MAX;
    return v;
}

game::PartType PartTypeArg(const Command& c, const std::string& name) {
    if (auto t = FindPartType(name)) return *t;
    throw ScriptError(c.line, ArgProblem('p', name));
}

std::string PartLabel(game::PartType t) {
    for (const PartName& p : kPartNames)
        if (p.type == t) return std::string(p.english) + " (" + game::EnumName(t) + ")";
    return game::EnumName(t);
}

} // namespace sim
