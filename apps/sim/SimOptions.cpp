/*
 * Turns the simulator's command-line arguments into one SimOptions, or throws
 * std::invalid_argument at the first argument it cannot accept. ParseSimOptions walks the
 * arguments from left to right; an option that needs a value takes the argument after it, and when
 * an option is repeated the later value replaces the earlier one, except that store overrides add
 * up in order. Each override is split at its '=' and checked against the game's table of stored
 * keys, so its kind and range are known to fit before a session exists. Rules that join two
 * options are checked after the walk, which leaves the user free to give options in any order.
 */
#include "apps/sim/SimOptions.h"

#include "apps/common/OptionValues.h"
#include "apps/common/Quote.h"
#include "game/data/StoredKeys.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace sim {

namespace {

double ParseNumber(const std::string& option, const std::string& text) {
    return game::ParseNumberOption(option, text);
}

std::string Lower(std::string s) {
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// The first key is recognised by its address, to put a space before it and a comma before the
// others. This relies on StoredKeys() giving the same contiguous storage at every call.
std::string KnownKeys() {
    std::string out = "the store's keys are";
    for (const game::StoredKey& k : game::StoredKeys())
        out += std::string(&k == game::StoredKeys().data() ? " " : ", ") + std::string(k.key) + " (" +
               std::string(game::KindName(k.kind)) + ")";
    return out;
}

// Text leaves the switch and meets the final return, so every path returns a value.
game::StoredKind StoredKindOf(SettingOverride::Kind kind) {
    switch (kind) {
    case SettingOverride::Kind::Int:
        return game::StoredKind::Int;
    case SettingOverride::Kind::Float:
        return game::StoredKind::Float;
    case SettingOverride::Kind::Text:
        break;
    }
    return game::StoredKind::Text;
}

const char* OptionOf(game::StoredKind kind) {
    switch (kind) {
    case game::StoredKind::Int:
        return "--set-int";
    case game::StoredKind::Float:
        return "--set-float";
    case game::StoredKind::Text:
        break;
    }
    return "--set-text";
}

// The key must be one the game keeps, written with the option of its kind, with a value play
// makes sense of: a silent no-op would leave the designer tuning nothing.
const game::StoredKey& CheckKey(const SettingOverride& o, const std::string& option) {
    // The reference returned at the end is to the table's own entry, from which ParseOverride goes
    // on to read the range and the meaning.
    const game::StoredKey* key = game::FindStoredKey(o.key);
    if (!key) {
        std::string hint;
        // Both sides are lowered only for the hint; the lookup itself stays exact. With a stored
        // key Money, `money=5` is still refused, but the message suggests 'Money'.
        for (const game::StoredKey& k : game::StoredKeys())
            if (Lower(std::string(k.key)) == Lower(o.key))
                hint = " (keys are case-sensitive: did you mean '" + std::string(k.key) + "'?)";
        throw std::invalid_argument(option + ": " + game::Quote(o.key) + " is not a key of the game's store" +
                                    hint + "; " + KnownKeys());
    }
    if (key->kind != StoredKindOf(o.kind))
        throw std::invalid_argument(option + ": " + game::Quote(o.key) + " holds " +
                                    (key->kind == game::StoredKind::Int ? "an " : "a ") +
                                    std::string(game::KindName(key->kind)) + ": use " + OptionOf(key->kind) +
                                    "; " + KnownKeys());
    return *key;
}

SettingOverride ParseOverride(SettingOverride::Kind kind, const std::string& option,
                              const std::string& text) {
    // Only the first '=' splits: `Money=5000` gives eq = 5, key `Money` and value `5000`, while a
    // text value may hold further '=' signs. An empty key is refused here; an empty value goes on,
    // and is accepted for text.
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument(option + ": expected KEY=VALUE, got " + game::Quote(text));
    SettingOverride o{kind, text.substr(0, eq), text.substr(eq + 1)};
    const game::StoredKey& key = CheckKey(o, option);
    if (kind == SettingOverride::Kind::Int) {
        std::int32_t v = 0;
        const auto* end = o.value.data() + o.value.size();
        auto [p, ec] = std::from_chars(o.value.data(), end, v);
        // from_chars skips no spaces and takes no '+'. It stops at the first character that does
        // not fit, so `12x` parses as 12 but leaves p short of end and is refused; a number beyond
        // 32 bits sets ec.
        if (ec != std::errc() || p != end || o.value.empty())
            throw std::invalid_argument(option + ": " + game::Quote(o.value) + " is not a 32-bit integer");
        if (v < key.min || v > key.max)
            throw std::invalid_argument(option + ": " + o.key + " holds the " + std::string(key.meaning) +
                                        ": " + o.value + " is outside it");
    } else if (kind == SettingOverride::Kind::Float) {
        // The parsed number is dropped, since the call is made for its check; the override keeps
        // the value as text.
        ParseNumber(option, o.value);
    }
    return o;
}

} // namespace

SimOptions ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own step then lands on the next option. The
        // argument is taken as it stands, even with a leading '-', which `--script -` needs. `a`
        // still refers to the option itself, so messages go on naming it.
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
            // Undoes an earlier --save; of the two options the last one given wins.
            o.save.reset();
        } else if (a == "--seed") {
            const double v = ParseNumber(a, value());
            if (v < 0 || v != static_cast<double>(static_cast<std::uint64_t>(v)))
                throw std::invalid_argument("--seed: must be a whole number >= 0");
            o.seed = static_cast<std::uint64_t>(v);
        } else if (a == "--fps") {
            const double v = ParseNumber(a, value());
            // Written as a negated "in range" so that a NaN, for which every comparison is false,
            // is refused too. Fractional rates such as 59.94 pass.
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
        } else if (a == "--screen") {
            const std::string& v = value();
            const size_t x = v.find('x');
            const double w = x == std::string::npos ? 0 : ParseNumber(a, v.substr(0, x));
            const double h = x == std::string::npos ? 0 : ParseNumber(a, v.substr(x + 1));
            // A value without 'x' arrives here as 0 by 0 and fails the lower bound, so it gets the
            // same message. The range is tested before the casts to int, which keeps them defined;
            // 100.5 becomes 100, differs and is refused.
            if (!(w >= 16 && h >= 16 && w <= 8192 && h <= 8192) || w != static_cast<int>(w) ||
                h != static_cast<int>(h))
                throw std::invalid_argument(
                    "--screen: expected WxH, whole pixels from 16 to 8192 (e.g. 1080x1920)");
            o.screen = std::make_pair(static_cast<int>(w), static_cast<int>(h));
        } else if (a == "--lawn") {
            o.lawn = game::ParseLawnOption(value());
        } else if (a == "--report") {
            o.report = value();
        } else if (a == "--log") {
            o.log = value();
            if (o.log->empty()) throw std::invalid_argument("--log: needs a file name");
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--audio") {
            o.audio = value();
        } else if (a == "--seeds") {
            const double v = ParseNumber(a, value());
            // The cast drops the fraction, so 2.5 becomes 2 and no longer matches.
            if (!(v >= 1 && v <= 1000) || v != static_cast<double>(static_cast<int>(v)))
                throw std::invalid_argument("--seeds: must be a whole number from 1 to 1000");
            o.seeds = static_cast<int>(v);
        } else {
            throw std::invalid_argument("unknown option " + game::Quote(a));
        }
    }
    // Tests whether --seconds was given, not its size: `--seconds 0` is enough.
    if (o.report && !o.seconds) throw std::invalid_argument("--report: needs --seconds S");
    if (o.seeds && !o.report) throw std::invalid_argument("--seeds: needs --report FILE.svg");
    return o;
}

} // namespace sim
