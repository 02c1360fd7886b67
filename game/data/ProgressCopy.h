// A copy of the player's progress kept outside the game: a file, or a short text code to paste,
// that moves the progress to another browser, phone or computer. It holds the progress keys
// (SaveKeys::ProgressKeys) only, never the device switches. The layout, documented in
// docs/saved-progress.md, is versioned: every build reads the copies of every earlier one.
//
//   file: {"game":"mowforge","format":1,"progress":{"Money":1790,"buyTimes":4,...}}
//   code: "MF1." + the file's text in base64url + "." + its CRC-32 as 8 hex digits
//
// Reading checks the whole copy before anything is written, and refuses it with a message for
// the player when it is not a mowforge copy, is damaged or hostile, or holds a value play
// cannot take.
#pragma once

#include "engine/settings/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The copy format this build writes; it reads this one and every earlier one.
inline constexpr int kCopyFormat = 1;
/// What a copy's "game" field says.
inline constexpr std::string_view kCopyGame = "mowforge";
/// The code's first letters (the format's number in them).
inline constexpr std::string_view kCopyCodeStart = "MF1.";
/// The largest copy read, in bytes (a full workshop is well under 2 KB).
inline constexpr std::size_t kMaxCopyBytes = 64 * 1024;

/// A copy turned away; `what()` says why in words for the player, e.g. "this is not a mowforge
/// copy".
class CopyRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ProgressCopy {
    /// The progress keys the copy holds, in the order of SaveKeys::ProgressKeys.
    std::vector<eng::SettingEntry> entries;
    bool operator==(const ProgressCopy& other) const;
};

/// The progress of `store`: each progress key it holds, its integers brought inside the key's
/// range as play reads them (so that the copy reads back). Keys it lacks stay out.
ProgressCopy TakeCopy(const eng::SettingsStore& store);

/// The copy as a file's text (one line of JSON).
std::string CopyFileText(const ProgressCopy& copy);
/// The copy as a text code.
std::string CopyCode(const ProgressCopy& copy);

/// The copy in a file's text or a code (spaces and line breaks around either are ignored);
/// throws CopyRefused when it cannot be taken as a whole.
ProgressCopy ReadCopy(std::string_view text);

/// Replaces the progress in `store` by `copy` in one step: each progress key takes the copy's
/// value, or its fresh start's when the copy lacks it (a copy of an earlier build), and the time
/// of last play becomes `nowMs`, the time of loading, so the time away before the copy was made
/// is not paid again here. The device switches and every other key stay. Throws like the
/// store's Commit.
void LoadCopy(eng::SettingsStore& store, const ProgressCopy& copy, std::int64_t nowMs);

} // namespace game
