/*
 * Parses and checks the lines of a simulator script without running them. ParseLine splits a line
 * into words, finds the command in a table, checks the number and kind of its arguments and then
 * their ranges, and throws ScriptError with the line number at the first problem. The argument
 * readers below it convert the words of a checked command, and the range checks share them.
 */
#include "apps/sim/Script.h"

#include "apps/common/Quote.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <sstream>

namespace sim {

namespace {

struct Syntax {
    const char* name;
    const char* args; ///< one letter per argument: n number, i integer, p part type, w word
    const char* usage;
};

// ParseLine takes the argument count from the length of the letters, so a new command needs one
// letter per argument here, and a branch in CheckRanges if its values have limits.
const Syntax kCommands[] = {
    {"run", "n", "run SECONDS"},
    {"frames", "i", "frames COUNT"},
    {"tap", "", "tap"},
    {"level", "pi", "level PART LEVEL"},
    {"money", "i", "money AMOUNT"},
    {"state", "", "state"},
    {"settings", "", "settings"},
    {"quit", "", "quit"},
    {"buy", "", "buy"},
    {"drag", "ww", "drag FROM TO"},
    {"down", "nn", "down X Y"},
    {"move", "nn", "move X Y"},
    {"up", "nn", "up X Y"},
    {"fill-all", "i", "fill-all LEVEL"},
    {"fill-line", "ip", "fill-line ROW PART"},
    {"clear-3d", "", "clear-3d"},
    {"set-config", "", "set-config"},
    {"screenshot", "w", "screenshot FILE.png"},
    {"cancel", "", "cancel"},
    {"settings-open", "", "settings-open"},
    {"settings-close", "", "settings-close"},
    {"toggle", "w", "toggle sound|vibration"},
    {"reset-progress", "", "reset-progress"},
};

struct PartName {
    game::PartType type;
    const char* english;
};
// "tyre" must stay ahead of "tire": both are accepted as input, but PartLabel shows the first
// match.
const PartName kPartNames[] = {
    {game::PartType::DaoPian, "blade"},     {game::PartType::ZhiJia, "bracket"},
    {game::PartType::LunTai, "tyre"},       {game::PartType::LunTai, "tire"},
    {game::PartType::TuiJinQi, "thruster"}, {game::PartType::YinQing, "engine"},
    {game::PartType::None, "none"},
};

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char can hold; hence the
    // unsigned parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return s;
}

// The enum's name must match exactly, while the English word may be in any case, so "Blade" is
// found.
std::optional<game::PartType> FindPartType(const std::string& name) {
    for (const PartName& p : kPartNames)
        if (game::EnumName(p.type) == name || Lower(name) == p.english) return p.type;
    return std::nullopt;
}

// "blade (DaoPian)": the English word first, the name the state uses beside it.
std::string PartLabel(game::PartType t) {
    for (const PartName& p : kPartNames)
        if (p.type == t) return std::string(p.english) + " (" + game::EnumName(t) + ")";
    return game::EnumName(t);
}

// std::stod also reads "inf" and "nan", which the finite check refuses, and stops early in "1.5x",
// which the length check catches. A value too large for a double throws and counts as no number.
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

// Any whole number as written, however long: its size is checked against the line's range.
bool IsInteger(const std::string& s) {
    // Exactly one leading sign is skipped. In "--5" the first other character is at 2, so nothing
    // is skipped and the minus fails the digit test; a lone "-" fails the same way.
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
    // Plain words are accepted as they are.
    default:
        return "";
    }
}

// The limits of each line that need no game to check, so a script file is refused whole.
void CheckRanges(const Command& c) {
    // Runs only after the count and kind checks, so the arguments can be indexed and converted
    // here without further tests.
    const auto fail = [&](const std::string& what) {
        throw ScriptError(c.line, "'" + c.name + "': " + what);
    };
    const auto& a = c.args;
    if (c.name == "run") {
        const double s = std::stod(a[0]);
        if (s < 0) fail("seconds must not be negative, got " + game::Quote(a[0]));
        if (s > kMaxRunSeconds)
            fail(game::Quote(a[0]) + " seconds is more than one line runs (86400, a day of game time); "
                                     "split it over several lines");
    } else if (c.name == "frames") {
        const long long n = IntegerArg(a[0]);
        if (n < 0) fail("the count must not be negative, got " + game::Quote(a[0]));
        if (n > kMaxFrames)
            fail(game::Quote(a[0]) + " frames is more than one line runs (5184000, a day at 60 fps)");
    } else if (c.name == "level") {
        const long long lv = IntegerArg(a[1]);
        // The mower may have level 0, unlike the workshop parts of fill-all, which start at 1.
        if (lv < 0 || lv > kHighestLv)
            fail(game::Quote(a[1]) + " is not a level of the mower's " + PartLabel(*FindPartType(a[0])) +
                 "; levels are 0 to 4");
    } else if (c.name == "money") {
        const long long n = IntegerArg(a[0]);
        if (n > INT32_MAX) fail(game::Quote(a[0]) + " is above the largest amount of money, 2147483647");
        if (n < INT32_MIN) fail(game::Quote(a[0]) + " is below the smallest amount of money, -2147483648");
    } else if (c.name == "fill-all") {
        const long long lv = IntegerArg(a[0]);
        if (lv < 1 || lv > kHighestLv)
            fail(game::Quote(a[0]) + " is not a level of a workshop part (levels are 1 to 4)");
    } else if (c.name == "fill-line") {
        if (IntegerArg(a[0]) < 0) fail("rows are counted from 0, got " + game::Quote(a[0]));
    }
}

} // namespace

// A line that is blank or holds only a comment gives a Command with an empty name. '#' ends the
// line wherever it stands, so it cannot be part of an argument.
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
                                        " argument(s), got " + std::to_string(c.args.size()) + " (" +
                                        s.usage + ")");
        for (size_t i = 0; i < kinds.size(); ++i)
            if (const std::string problem = ArgProblem(kinds[i], c.args[i]); !problem.empty())
                throw ScriptError(line, kinds[i] == 'p' ? problem : "'" + c.name + "': " + problem);
        CheckRanges(c);
        return c;
    }
    throw ScriptError(line, "unknown command " + game::Quote(c.name) + " (--help lists the script lines)");
}

// Expects text that IsInteger accepts; text without a leading number gives 0. Values beyond 64
// bits become the nearest limit, so "99999999999999999999" turns into LLONG_MAX and fails the
// range check instead of wrapping round.
long long IntegerArg(const std::string& s) {
    long long v = 0;
    // std::from_chars accepts a minus but not a plus, so a plus is stepped over.
    const char* begin = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
    const auto [p, ec] = std::from_chars(begin, s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range) return s[0] == '-' ? LLONG_MIN : LLONG_MAX;
    return v;
}

// For names that reach a command's handling as plain words; the error carries the command's own
// line.
game::PartType PartTypeArg(const Command& c, const std::string& name) {
    if (auto t = FindPartType(name)) return *t;
    throw ScriptError(c.line, ArgProblem('p', name));
}

} // namespace sim
