/*
 * Turns the progress keys of a settings store into JSON or a pasteable code, and back. Both
 * written forms come from CopyFileText, and ReadCopy brings both back to that JSON before it looks
 * at the structure, so one set of checks serves file and code. A failed check goes through Refuse,
 * which throws, so ReadCopy gives a whole ProgressCopy or none. LoadCopy checks nothing itself: it
 * relies on entries that came from ReadCopy or TakeCopy.
 */
#include "game/data/ProgressCopy.h"

#include "engine/core/Base64Url.h"
#include "game/data/AwayRules.h"
#include "game/data/StoredKeys.h"
#include "game/data/WorkshopGridSav.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using nlohmann::json;

// Top-level object and its progress object: nothing in a copy lies deeper.
constexpr int kDeepest = 2;

[[noreturn]] void Refuse(const std::string& why) {
    throw CopyRefused(why);
}

// A key or value as the message shows it: quoted, and cut short when long (a hostile copy's
// names can be as long as the copy).
std::string Shown(std::string_view text) {
    // Counted in bytes: a text of 40 is shown whole, one of 41 loses its last byte and gains the
    // ellipsis.
    constexpr size_t kLongest = 40;
    return '"' + std::string(text.substr(0, kLongest)) + (text.size() > kLongest ? "…\"" : "\"");
}

// Device switches and aside keys are refused as well, since ProgressKeys lists neither: a copy
// holding one is turned down as a whole instead of losing that key silently.
void RequireProgressKey(std::string_view key) {
    const std::vector<std::string> progress = SaveKeys::ProgressKeys();
    if (std::find(progress.begin(), progress.end(), key) == progress.end())
        Refuse("it holds " + Shown(key) + ", which is not part of mowforge's progress");
}

// How deep `text`'s brackets go, strings skipped; so a hostile text never reaches the parser's
// recursion.
int Nesting(std::string_view text) {
    // Brackets are not matched by kind or checked for balance; a text whose brackets do not pair
    // is left for the parser to reject.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash never ends the string, so a quote escaped inside a
            // name does not make the brackets behind it count.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // The bracket is counted before the comparison, so a lone {} has depth 1 and an object
            // inside it depth 2.
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// The code's check: the CRC-32 of the copy's text as 8 lower-case hex digits.
std::string CheckDigits(std::string_view text) {
    char digits[9];
    // Zero-padded, so a CRC of 0x1a2b becomes "00001a2b"; the ninth byte holds the terminator.
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(eng::Crc32(text)));
    return digits;
}

// Needs a text that starts with kCopyCodeStart, which ReadCopy tests first. The last dot separates
// text and check digits; base64url has no dot in its alphabet, so the split is unambiguous. The
// digits cover the decoded text, hence the decoding before the comparison, and they must match
// exactly: upper-case digits are refused.
std::string FromCode(std::string_view code) {
    const std::string_view body = code.substr(kCopyCodeStart.size());
    const size_t dot = body.rfind('.');
    if (dot == std::string_view::npos) Refuse("the code is cut short: its end is missing");
    const std::optional<std::string> text = eng::Base64UrlDecode(body.substr(0, dot));
    if (!text || body.substr(dot + 1) != CheckDigits(*text))
        Refuse("the code is damaged: a letter is missing or wrong (copy it again, whole)");
    return *text;
}

// Turns one JSON value into the kind its key is stored as, and refuses any other kind instead of
// converting it: "3" in quotes is no level.
eng::SettingValue CheckedValue(const StoredKey& key, const json& value) {
    switch (key.kind) {
    case StoredKind::Int: {
        if (!value.is_number_integer()) Refuse(Shown(key.key) + " is not a whole number");
        const bool inRange =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(key.max)
                : value.get<std::int64_t>() >= key.min && value.get<std::int64_t>() <= key.max;
        if (!inRange)
            Refuse(Shown(key.key) + " is " + value.dump() + ", outside " + std::to_string(key.min) + " to " +
                   std::to_string(key.max));
        // The number was compared in 64 bits first, so this narrowing cannot wrap; 4294967297
        // would otherwise come out as 1.
        return value.get<std::int32_t>();
    }
    case StoredKind::Float:
        if (!value.is_number()) Refuse(Shown(key.key) + " is not a number");
        return value.get<float>();
    case StoredKind::Text:
        if (!value.is_string()) Refuse(Shown(key.key) + " is not a text");
        break;
    }
    const std::string text = value.get<std::string>();
    // Decoding serves only as a test here. The text itself is returned, so the store receives what
    // the copy held.
    if (key.key == SaveKeys::kWorkshopGrid && !WorkshopGridSav::Decode(text))
        Refuse("its workshop cannot be read (a part that does not exist, or a level outside 0 to 4)");
    if (key.key == SaveKeys::kLastPlayed && !ParseLastPlayed(text))
        Refuse("its time of last play cannot be read");
    return text;
}

} // namespace

// Order counts, and so does the kind of a value: the integer 1 and the float 1 differ. Lists of
// different lengths are unequal, since std::equal is given both ends.
bool ProgressCopy::operator==(const ProgressCopy& other) const {
    return std::equal(entries.begin(), entries.end(), other.entries.begin(), other.entries.end(),
                      [](const eng::SettingEntry& a, const eng::SettingEntry& b) {
                          return a.key == b.key && a.value == b.value;
                      });
}

ProgressCopy TakeCopy(const eng::SettingsStore& store) {
    ProgressCopy copy;
    for (const std::string& name : SaveKeys::ProgressKeys()) {
        // Never null: ProgressKeys takes its names from the same table that FindStoredKey
        // searches.
        const StoredKey& key = *FindStoredKey(name);
        if (key.kind == StoredKind::Int) {
            // Only the copy is clamped, not the store: a stored level of 9 in a range of 0 to 4
            // goes out as 4.
            if (const auto v = store.GetInt(name))
                copy.entries.push_back({name, std::clamp(*v, key.min, key.max)});
        } else if (key.kind == StoredKind::Float) {
            if (const auto v = store.GetFloat(name)) copy.entries.push_back({name, *v});
        } else if (const auto v = store.GetText(name)) {
            copy.entries.push_back({name, *v});
        }
    }
    return copy;
}

std::string CopyFileText(const ProgressCopy& copy) {
    // Starting from an explicit object makes an empty copy write {} here; a null would be refused
    // by ReadCopy as holding no progress. The ordered type keeps the keys in insertion order,
    // where plain json would sort them.
    nlohmann::ordered_json progress = nlohmann::ordered_json::object();
    for (const eng::SettingEntry& e : copy.entries)
        std::visit([&](const auto& v) { progress[e.key] = v; }, e.value);
    nlohmann::ordered_json doc;
    doc["game"] = kCopyGame;
    doc["format"] = kCopyFormat;
    doc["progress"] = std::move(progress);
    return doc.dump();
}

std::string CopyCode(const ProgressCopy& copy) {
    const std::string text = CopyFileText(copy);
    // The check digits are taken from the JSON text, not from its base64url form, and FromCode has
    // to do the same.
    return std::string(kCopyCodeStart) + eng::Base64UrlEncode(text) + "." + CheckDigits(text);
}

ProgressCopy ReadCopy(std::string_view text) {
    // Tested before any decoding or parsing, on the text as given, so the limit counts surrounding
    // spaces and a code's base64url growth too.
    if (text.size() > kMaxCopyBytes)
        Refuse("it is too large for a mowforge copy (" + std::to_string(text.size()) +
               " bytes; a copy is at most " + std::to_string(kMaxCopyBytes) + ")");
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) Refuse("it is empty");
    // For two spaces, {} and a line break, first is 2 and the last kept position 3, which gives a
    // length of 2.
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    const std::string body = text.starts_with(kCopyCodeStart) ? FromCode(text) : std::string(text);
    // With a limit of 2, an array or object as the value of a progress key makes depth 3 and is
    // refused here, before the recursive parser runs.
    if (Nesting(body) > kDeepest) Refuse("this is not a mowforge copy (it is nested too deeply)");
    // With exceptions switched off, bad JSON gives a discarded value, so the player gets a
    // CopyRefused message instead of the parser's own exception.
    const json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) Refuse("this is not a mowforge copy");
    const auto game = doc.find("game");
    if (game == doc.end() || *game != kCopyGame) Refuse("this is not a mowforge copy");
    const auto format = doc.find("format");
    // Refuses a 0 or a 1.5; a whole number above kCopyFormat passes on to the next test, which
    // tells the player that a later version wrote it.
    if (format == doc.end() || !format->is_number_integer() || *format < 1)
        Refuse("its format is not one mowforge writes");
    if (*format > kCopyFormat)
        Refuse("it was saved by a later version of mowforge (copy format " + format->dump() +
               "; this version reads up to " + std::to_string(kCopyFormat) + ")");
    const auto progress = doc.find("progress");
    if (progress == doc.end() || !progress->is_object()) Refuse("it holds no progress");
    // A separate pass is needed because the loop below looks up known names only and would skip a
    // foreign key without a word.
    for (const auto& item : progress->items())
        RequireProgressKey(item.key()); // every key it holds is one of the progress
    ProgressCopy copy;
    // Walking ProgressKeys instead of the JSON gives the entries their fixed order, however the
    // file arranges them; comparing two copies depends on it.
    for (const std::string& name : SaveKeys::ProgressKeys())
        if (const auto v = progress->find(name); v != progress->end())
            copy.entries.push_back({name, CheckedValue(*FindStoredKey(name), *v)});
    return copy;
}

// Gathers exactly one write for each progress key, so no old value survives beside the loaded
// ones. Entries under other names are ignored.
void LoadCopy(eng::SettingsStore& store, const ProgressCopy& copy, std::int64_t nowMs) {
    std::vector<eng::SettingEntry> writes;
    for (const std::string& name : SaveKeys::ProgressKeys()) {
        // Handled before the copy is searched, so the copy's own time is never used.
        if (name == SaveKeys::kLastPlayed) {
            writes.push_back({name, LastPlayedText(nowMs)});
            continue;
        }
        const auto given = std::find_if(copy.entries.begin(), copy.entries.end(),
                                        [&](const eng::SettingEntry& e) { return e.key == name; });
        if (given != copy.entries.end()) {
            writes.push_back(*given);
            continue;
        }
        // A missing purchase count becomes 1 and a missing balance 0, from the key table. The
        // workshop gets the encoding of a default-built grid, not an empty text.
        const StoredKey& key = *FindStoredKey(name);
        if (key.kind == StoredKind::Int)
            writes.push_back({name, key.def});
        else if (key.kind == StoredKind::Float)
            writes.push_back({name, 0.0f});
        else if (name == SaveKeys::kWorkshopGrid)
            writes.push_back({name, WorkshopGridSav{}.Encode()});
        else
            writes.push_back({name, std::string()});
    }
    // The store is untouched up to here, so a failure while the list is built leaves the old
    // progress in place.
    store.Commit(writes);
}

} // namespace game
