/*
 * Turns the command line into a SimOptions, driven by one table whose entries hold an option's
 * names, its help text and the function that stores its value. ParseSimOptions applies the table
 * to the arguments and then checks the options that depend on one another. The value helpers above
 * the table refuse bad input by throwing std::invalid_argument with the option's name in the
 * message. Store overrides take the longest path: they are split at the equals sign, matched
 * against the game's list of stored keys, and checked by kind before they are queued as text.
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
    // tolower is defined for unsigned char values and EOF, so a byte above 127 held in a signed
    // char has to be cast before the call.
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

std::string KnownKeys() {
    std::string out = "the store's keys are";
    // The first entry is recognised by its address and gets a space, the others a comma. This
    // relies on both calls of StoredKeys referring to the same storage; a list copied on each call
    // would break it.
    for (const game::StoredKey& k : game::StoredKeys())
        out += std::string(&k == game::StoredKeys().data() ? " " : ", ") + std::string(k.key) + " (" +
               std::string(game::KindName(k.kind)) + ")";
    return out;
}

game::StoredKind StoredKindOf(SettingOverride::Kind kind) {
    // Text is handled after the switch, and there is no default, so a compiler that warns about
    // unhandled enumerators can point here when a kind is added.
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

// The reverse direction of StoredKindOf, from a key's kind to the option that sets it. CheckKey
// uses it for its advice, so --set-int on a float key is answered with --set-float.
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
    // The exact spelling is looked up first. Case is ignored only afterwards, to build a hint, so
    // a key in the wrong case is still refused and never silently corrected.
    const game::StoredKey* key = game::FindStoredKey(o.key);
    if (!key) {
        // Stays empty when no key matches even without regard to case; the message then goes
        // straight on to the list of known keys.
        std::string hint;
        for (const game::StoredKey& k : game::StoredKeys())
            if (Lower(std::string(k.key)) == Lower(o.key))
                hint = " (keys are case-sensitive: did you mean '" + std::string(k.key) + "'?)";
        throw std::invalid_argument(option + ": " + game::Quote(o.key) + " is not a key of the game's store" +
                                    hint + "; " + KnownKeys());
    }
    // The kind of the option must equal the kind of the key, even where the text would parse as
    // either: 5 given through --set-int is refused for a float key.
    if (key->kind != StoredKindOf(o.kind))
        throw std::invalid_argument(option + ": " + game::Quote(o.key) + " holds " +
                                    (key->kind == game::StoredKind::Int ? "an " : "a ") +
                                    std::string(game::KindName(key->kind)) + ": use " + OptionOf(key->kind) +
                                    "; " + KnownKeys());
    // Refers to the entry in the game's key list, not a copy, so ParseOverride can read its range
    // and meaning. The value itself has not been looked at yet; that is left to ParseOverride.
    return *key;
}

SettingOverride ParseOverride(SettingOverride::Kind kind, const std::string& option,
                              const std::string& text) {
    // The split is at the first equals sign, so a text value may contain more of them: K=a=b gives
    // key K and value a=b.
    const size_t eq = text.find('=');
    // An equals sign at position 0 means an empty key and is refused here. An empty value passes
    // this test; whether it is acceptable depends on the kind.
    if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument(option + ": expected KEY=VALUE, got " + game::Quote(text));
    SettingOverride o{kind, text.substr(0, eq), text.substr(eq + 1)};
    // Must come before the value checks: it makes sure the key exists with this kind, and it
    // supplies the range used for integers.
    const game::StoredKey& key = CheckKey(o, option);
    if (kind == SettingOverride::Kind::Int) {
        std::int32_t v = 0;
        const auto* end = o.value.data() + o.value.size();
        auto [p, ec] = std::from_chars(o.value.data(), end, v);
        // The whole text has to be consumed: 12x parses as 12 but leaves p short of the end.
        // 2147483648 fails through ec, since it does not fit 32 bits, and a leading plus fails too
        // because from_chars does not take one.
        if (ec != std::errc() || p != end || o.value.empty())
            throw std::invalid_argument(option + ": " + game::Quote(o.value) + " is not a 32-bit integer");
        // Runs after the parse check, so v holds a real value here. Both ends of the key's range
        // are allowed.
        if (v < key.min || v > key.max)
            throw std::invalid_argument(option + ": " + o.key + " takes " + std::to_string(key.min) + " to " +
                                        std::to_string(key.max) + " (" + std::string(key.meaning) +
                                        "): " + o.value + " is outside it");
    } else if (kind == SettingOverride::Kind::Float) {
        // Called for its check alone; the number is dropped and the override keeps the text as
        // typed. A text key has no branch, so any value is accepted for it.
        ParseNumber(option, o.value);
    }
    return o;
}

std::uint64_t SeedValue(const std::string& option, const std::string& text) {
    const double v = ParseNumber(option, text);
    // The sign is tested first, so a negative number is not converted to an unsigned type. A
    // fraction is caught by the round trip: 2.5 becomes 2, which differs from 2.5.
    if (v < 0 || v != static_cast<double>(static_cast<std::uint64_t>(v)))
        throw std::invalid_argument("--seed: must be a whole number >= 0");
    return static_cast<std::uint64_t>(v);
}

std::pair<int, int> ScreenValue(const std::string& option, const std::string& v) {
    const size_t x = v.find('x');
    // Without an x both sides become 0, which fails the range test below, so a missing separator
    // gets the same message as a size out of range.
    const double w = x == std::string::npos ? 0 : ParseNumber(option, v.substr(0, x));
    const double h = x == std::string::npos ? 0 : ParseNumber(option, v.substr(x + 1));
    // The range is tested before the casts, and || stops at the first failure, so the conversions
    // to int see values from 16 to 8192 only. Writing the test as a negated conjunction also
    // refuses a NaN, for which every comparison is false. A width of 1080.5 passes the range but
    // differs from its cast, 1080.
    if (!(w >= 16 && h >= 16 && w <= 8192 && h <= 8192) || w != static_cast<int>(w) ||
        h != static_cast<int>(h))
        throw std::invalid_argument("--screen: expected WxH, whole pixels from 16 to 8192 (e.g. 1080x1920)");
    return {static_cast<int>(w), static_cast<int>(h)};
}

int SeedsValue(const std::string& option, const std::string& text) {
    const double v = ParseNumber(option, text);
    // Same order as in ScreenValue: the range comes first so that the cast to int cannot overflow,
    // then 2.5 is refused because it differs from 2.
    if (!(v >= 1 && v <= 1000) || v != static_cast<double>(static_cast<int>(v)))
        throw std::invalid_argument("--seeds: must be a whole number from 1 to 1000");
    return static_cast<int>(v);
}

// Every option once, in the order `--help` lists them.
const OptionSpec kOptions[] = {
    {"--assets", nullptr, "DIR", nullptr, "the designer's assets folder to load (default: assets)",
     [](SimOptions& o, const std::string&, const std::string& v) { o.assets = v; }},
    {"--save", nullptr, "FILE", nullptr,
     "keep progress in this SQLite store file, as the desktop game does; a damaged file is set aside as "
     "FILE.corrupt-TIME (said on stderr) and a fresh store takes its place (default: in memory). One run "
     "per file (links followed): a second one says FILE is in use and exits with status 3, having written "
     "nothing. A file that cannot be locked, opened or written leaves the run playing on in memory (from "
     "what the file holds) with \"Progress is not being saved: REASON\" on stderr (and in the state's "
     "saveError); status 0",
     [](SimOptions& o, const std::string&, const std::string& v) { o.save = v; }},
    {"--memory", nullptr, nullptr, nullptr,
     "keep progress in memory only, so every run starts afresh (the default)",
     [](SimOptions& o, const std::string&, const std::string&) { o.save.reset(); }},
    {"--seed", nullptr, "N", nullptr, "the seed of every random draw (default 1)",
     [](SimOptions& o, const std::string& a, const std::string& v) { o.seed = SeedValue(a, v); }},
    {"--fps", nullptr, "N", nullptr, "frames per second of game time, 1 to 1000 (default 60)",
     [](SimOptions& o, const std::string& a, const std::string& v) {
         const double fps = ParseNumber(a, v);
         // Tested on the double, before narrowing to float. The lower bound also keeps out 0, so
         // one frame's length, 1 / fps, stays finite.
         if (!(fps >= 1 && fps <= 1000)) throw std::invalid_argument("--fps: must be from 1 to 1000");
         o.fps = static_cast<float>(fps);
     }},
    {"--script", nullptr, "FILE", nullptr,
     "run the script lines of FILE, or of standard input with '-' (then each line runs as it arrives); a "
     "file is checked whole before its first line runs",
     [](SimOptions& o, const std::string&, const std::string& v) { o.script = v; }},
    {"--seconds", nullptr, "S", nullptr,
     "without a script: play S seconds of game time (0 to 10000000) and print the final state as one JSON "
     "line",
     [](SimOptions& o, const std::string& a, const std::string& v) {
         const double seconds = ParseNumber(a, v);
         // Zero is allowed and is not the same as leaving the option out: seconds is an optional,
         // so 0 still counts as given when ParseSimOptions looks for it.
         if (!(seconds >= 0 && seconds <= 1e7))
             throw std::invalid_argument("--seconds: must be from 0 to 10000000");
         o.seconds = seconds;
     }},
    {"--set-int", nullptr, "KEY=N", nullptr,
     "put an integer into the store before the scene loads, as a saved game would hold it (repeatable; "
     "the keys are listed below)",
     [](SimOptions& o, const std::string& a, const std::string& v) {
         // Appended rather than assigned, which is what makes the option repeatable. The three
         // --set options share this one list, so overrides of different kinds keep the order in
         // which they were applied, and a key given twice stays in it twice.
         o.overrides.push_back(ParseOverride(SettingOverride::Kind::Int, a, v));
     }},
    {"--set-float", nullptr, "KEY=X", nullptr, "the same for a float key",
     [](SimOptions& o, const std::string& a, const std::string& v) {
         o.overrides.push_back(ParseOverride(SettingOverride::Kind::Float, a, v));
     }},
    {"--set-text", nullptr, "KEY=T", nullptr, "the same for a text key",
     [](SimOptions& o, const std::string& a, const std::string& v) {
         o.overrides.push_back(ParseOverride(SettingOverride::Kind::Text, a, v));
     }},
    {"--lawn", nullptr, "X,Z", nullptr,
     "make the whole lawn X by Z units (tufts, surface, turn markers); each side above 0 and at most 10000",
     [](SimOptions& o, const std::string&, const std::string& v) { o.lawn = game::ParseLawnOption(v); }},
    {"--report", nullptr, "FILE.svg", nullptr,
     "with --seconds S: a greedy player buys, merges, upgrades and discards for S seconds, collects each "
     "goal it finishes and a welcome back's offer, and starts the next lawn once every part is at level 4; "
     "writes a chart of money, part levels, lawns and goals over time to FILE.svg and prints the final "
     "state with allMaxTime (when every part was at level 4 on the first lawn), the game times of the "
     "player's purchases, merges and goals (goalsAt) and of each lawn done (lawnsAt), counted on across "
     "lawns, longestPurchaseWait30Min and longestGoalGap60Min (the longest waits that began in the first "
     "30 and 60 minutes) and awayCollected (what welcome backs paid)",
     [](SimOptions& o, const std::string&, const std::string& v) { o.report = v; }},
    {"--stats", nullptr, nullptr, nullptr,
     "draw every frame off-screen at the screen's size, as a phone would, and give the last frame's cost "
     "in the state's stats: drawCalls, triangles, grassTufts, grassDrawn (after culling), bytesUploaded "
     "(to the GPU)",
     [](SimOptions& o, const std::string&, const std::string&) { o.stats = true; }},
    {"--screen", nullptr, "WxH", nullptr,
     "the phone's screen in pixels (default 1080x2340), for pictures and taps",
     [](SimOptions& o, const std::string& a, const std::string& v) { o.screen = ScreenValue(a, v); }},
    {"--audio", nullptr, "FILE.wav", nullptr,
     "write the game's sound to FILE.wav as it plays (mono, 16-bit PCM at 44100 Hz), mixed in step with "
     "game time by the same mixer as the game's",
     [](SimOptions& o, const std::string&, const std::string& v) { o.audio = v; }},
    {"--away", nullptr, "SECONDS", nullptr,
     "start as if SECONDS had passed since play last ran (the store's lastPlayed; a negative number sets "
     "the clock back): the simulator never reads the wall clock, its clock starts at the stored time of "
     "last play (2026-01-01 00:00 UTC when none can be read) plus SECONDS and moves on with game time. "
     "-315360000 to 315360000 (ten years); default 0, no absence",
     [](SimOptions& o, const std::string& a, const std::string& v) {
         const double away = ParseNumber(a, v);
         // Both ends are allowed. The bound also keeps the later conversion to milliseconds small:
         // 315360000 s is 315360000000 ms, far inside 64 bits.
         if (!(away >= -315360000.0 && away <= 315360000.0))
             throw std::invalid_argument("--away: must be from -315360000 to 315360000 seconds");
         o.away = away;
     }},
    {"--seeds", nullptr, "N", nullptr,
     "with --report: play seeds 1 to N (1 to 1000), each from an empty store, print one JSON line per "
     "seed ({\"seed\", \"allMaxAt\": seconds or null, \"purchases\", \"merges\", \"goalsAt\", \"lawnsAt\": "
     "game times, \"longestPurchaseWait30Min\", \"longestGoalGap60Min\"}) and chart "
     "the median and spread; the assets are read once, before the first seed, so every seed plays the "
     "same configuration even if a file changes meanwhile",
     [](SimOptions& o, const std::string& a, const std::string& v) { o.seeds = SeedsValue(a, v); }},
    {"--pacing", nullptr, nullptr, nullptr,
     "with --report: after the report's lines print its pacing as one more JSON line, {\"pacing\": "
     "{\"seeds\", "
     "\"firstLawn\" and \"secondLawn\" (median seconds, null when most seeds did not get there), "
     "\"secondLawnShare\", \"longestPurchaseWait30Min\" and \"longestGoalGap60Min\" (each {\"longest\", "
     "\"seed\", \"bySeed\"})}}; the chart shows the same figures",
     [](SimOptions& o, const std::string&, const std::string&) { o.pacing = true; }},
    {"--log", nullptr, "FILE", nullptr,
     "write every log line to FILE as it happens, once the run holds its store (a state's log field "
     "counts repeated lines instead: \"line (x12)\")",
     [](SimOptions& o, const std::string&, const std::string& v) {
         // An empty name is refused while options are parsed, so a log option that is set always
         // carries some text.
         if (v.empty()) throw std::invalid_argument("--log: needs a file name");
         o.log = v;
     }},
    {"--verbose", nullptr, nullptr, nullptr, "write every log line to standard error as well",
     [](SimOptions& o, const std::string&, const std::string&) { o.verbose = true; }},
    {"--designer", nullptr, nullptr, nullptr,
     "draw the designer's overlay on every screenshot: the grass outline (green), the lane path and its "
     "waypoints, the mower's turn path, the turn markers (the active one red), the end markers, the "
     "checkpoint, each blade's trigger volume, the cut width and the camera's locked height",
     [](SimOptions& o, const std::string&, const std::string&) { o.designer = true; }},
    {"--language", nullptr, "CODE", nullptr,
     "the language of the words on screen (and on screenshots): en, es, fr, de or pt (default en, whatever "
     "the machine's language or the store's setting)",
     [](SimOptions& o, const std::string&, const std::string& v) {
         o.language = game::ParseLanguageOption(v);
     }},
    {"--help", "-h", nullptr, nullptr, "this text",
     [](SimOptions& o, const std::string&, const std::string&) { o.help = true; }},
};

} // namespace

// A view of the static table, valid for the whole run. It is the same array ParseSimOptions
// applies, so an entry added there reaches the parser and the users of this view together.
std::span<const OptionSpec> SimOptionTable() {
    return kOptions;
}

SimOptions ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions o;
    game::ApplyOptions<SimOptions>(kOptions, args, o);
    // The dependencies are checked after all arguments have been applied, so --report may stand
    // before or after --seconds. The test asks whether a value is present, not whether it is
    // nonzero, so --seconds 0 satisfies it.
    if (o.report && !o.seconds) throw std::invalid_argument("--report: needs --seconds S");
    // Together with the check above, this means that --seeds and --pacing need --seconds too: once
    // a report is present, its length is known to be present as well.
    if (o.seeds && !o.report) throw std::invalid_argument("--seeds: needs --report FILE.svg");
    if (o.pacing && !o.report) throw std::invalid_argument("--pacing: needs --report FILE.svg");
    return o;
}

} // namespace sim
