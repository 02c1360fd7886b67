// A seeded hour of scripted play that every build must play alike: the determinism check runs it
// natively (a test) and in the browser build (the page's test hook) and compares the hashes. It
// plays on a memory store of its own at the fixed step of 1/60 s, so nothing in it reads the wall
// clock, and it never touches the player's progress.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace game {

struct ScriptedHourRun {
    /// One `state` line a minute (without its `log`), then the store's keys with their values
    /// (one JSON object).
    std::string text;
    /// FNV-1a (64 bits) of `text`, as 16 lower-case hex digits.
    std::string hash;
};

/// The seed of the scripted hour.
inline constexpr std::uint64_t kScriptedHourSeed = 25;

/// Plays `minutes` minutes from a fresh store with the assets at `assets`: each minute a tap on
/// the lawn, three purchases, drags from slot 0 to 1 and 2 to 3 (merges of equal parts), from
/// slots 1 and 3 onto the lawn (upgrades) and from slot 4 to the trashcan, then the rest of the
/// minute, and its state line. A gesture whose
/// target is not on screen is left out (that minute plays on). Throws what the session throws on
/// faulty assets.
ScriptedHourRun PlayScriptedHour(const std::filesystem::path& assets, int minutes = 60);

/// FNV-1a (64 bits) of `text` as 16 lower-case hex digits.
std::string Fnv1aHex(const std::string& text);

} // namespace game
