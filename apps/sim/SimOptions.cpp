#include "apps/sim/SimOptions.h"

#include <charconv>
#include <stdexcept>

namespace sim {

namespace {

double ParseNumber(const std::string& option, const std::string& text) {
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty())
        throw std::invalid_argument(option + ": '" + text + "' is not a number");
    return v;
}

SettingOverride ParseOverride(SettingOverride::Kind kind, const std::string& option,
                              const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument(option + ": expected KEY=VALUE, got '" + text + "'");
    SettingOverride o{kind, text.substr(0, eq), text.substr(eq + 1)};
    if (kind == SettingOverride::Kind::Int) {
        std::int32_t v = 0;
        const auto* end = o.value.data() + o.value.size();
        auto [p, ec] = std::from_chars(o.value.data(), end, v);
        if (ec != std::errc() || p != end)
            throw std::invalid_argument(option + ": '" + o.value + "' is not a 32-bit integer");
    } else if (kind == SettingOverride::Kind::Float) {
        ParseNumber(option, o.value);
    }
    return o;
}

} // namespace

const char* SimUsage() {
    return "usage: mowforge-sim [options]\n"
           "  --assets DIR        the assets folder (default: assets)\n"
           "  --save FILE         keep progress in an SQLite store file (default: in memory)\n"
           "  --memory            keep progress in memory (the default)\n"
           "  --seed N            random seed (default 1)\n"
           "  --fps N             frames per second of the fixed step (default 60)\n"
           "  --script FILE       run script lines from FILE ('-' for standard input)\n"
           "  --seconds S         without a script: run S seconds and print the final state\n"
           "  --set-int KEY=V     store an integer before the scene loads (repeatable)\n"
           "  --set-float KEY=V   store a float before the scene loads (repeatable)\n"
           "  --set-text KEY=V    store a text before the scene loads (repeatable)\n"
           "  --lawn X,Z          another size for the whole lawn (tufts, surface, markers)\n"
           "  --report FILE.svg   play --seconds S with a greedy player and chart the balance\n"
           "Script lines: run S | frames N | tap | level TYPE LV | money N | buy | drag A B |\n"
           "  down X Y | move X Y | up X Y | fill-all N | fill-line L TYPE | clear-3d |\n"
           "  set-config | screenshot FILE.png | state | settings | quit     ('#' starts a comment)\n";
}

SimOptions ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + ": needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--assets") {
            o.assets = value();
        } else if (a == "--save") {
            o.save = value();
        } else if (a == "--memory") {
            o.save.reset();
        } else if (a == "--seed") {
            const double v = ParseNumber(a, value());
            if (v < 0 || v != static_cast<double>(static_cast<std::uint64_t>(v)))
                throw std::invalid_argument("--seed: must be a whole number >= 0");
            o.seed = static_cast<std::uint64_t>(v);
        } else if (a == "--fps") {
            const double v = ParseNumber(a, value());
            if (!(v >= 1 && v <= 1000)) throw std::invalid_argument("--fps: must be from 1 to 1000");
            o.fps = static_cast<float>(v);
        } else if (a == "--script") {
            o.script = value();
        } else if (a == "--seconds") {
            const double v = ParseNumber(a, value());
            if (!(v >= 0 && v <= 1e7)) throw std::invalid_argument("--seconds: must be from 0 to 10000000");
            o.seconds = v;
        } else if (a == "--set-int") {
            o.overrides.push_back(ParseOverride(SettingOverride::Kind::Int, a, value()));
        } else if (a == "--set-float") {
            o.overrides.push_back(ParseOverride(SettingOverride::Kind::Float, a, value()));
        } else if (a == "--set-text") {
            o.overrides.push_back(ParseOverride(SettingOverride::Kind::Text, a, value()));
        } else if (a == "--lawn") {
            const std::string& v = value();
            const size_t comma = v.find(',');
            if (comma == std::string::npos) throw std::invalid_argument("--lawn: expected X,Z");
            const double x = ParseNumber(a, v.substr(0, comma)), z = ParseNumber(a, v.substr(comma + 1));
            if (!(x > 0 && z > 0 && x <= 10000 && z <= 10000))
                throw std::invalid_argument("--lawn: sizes must be above 0 and at most 10000");
            o.lawn = eng::Vec2(static_cast<float>(x), static_cast<float>(z));
        } else if (a == "--report") {
            o.report = value();
        } else {
            throw std::invalid_argument("unknown option '" + a + "'");
        }
    }
    if (o.report && !o.seconds) throw std::invalid_argument("--report: needs --seconds S");
    return o;
}

} // namespace sim
