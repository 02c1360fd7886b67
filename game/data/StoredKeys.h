// Every key the game keeps in the settings store, with its kind and what it means: the one list
// that the progress store reads by, that tools (the simulator's overrides, its --help, the docs)
// check stored values against, and that clearing progress walks (`ProgressKeys`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

namespace SaveKeys {
inline constexpr std::string_view kDaoPian = "daopian";
inline constexpr std::string_view kZhiJia = "zhijia";
inline constexpr std::string_view kLunTai = "lunzi"; // the word for wheel, as it always was
inline constexpr std::string_view kTuiJinQi = "tuijinqi";
inline constexpr std::string_view kYinQing = "yinqing";
inline constexpr std::string_view kBuyTimes = "buyTimes";
inline constexpr std::string_view kMoney = "Money";
/// The workshop's slots and what is under way to the mower or the money (see WorkshopGridSav).
inline constexpr std::string_view kWorkshopGrid = "workshopGrid";
/// The first-time hints: 1 once the player has made the move (tapped, bought, upgraded, merged).
inline constexpr std::string_view kHintTap = "hintTap";
inline constexpr std::string_view kHintBuy = "hintBuy";
inline constexpr std::string_view kHintUpgrade = "hintUpgrade";
inline constexpr std::string_view kHintMerge = "hintMerge";
/// The current goal: its place in the designer's list and its progress since it started.
inline constexpr std::string_view kGoalIndex = "goalIndex";
inline constexpr std::string_view kGoalProgress = "goalProgress";
/// When play last ran: milliseconds since 1970 UTC, as text.
inline constexpr std::string_view kLastPlayed = "lastPlayed";
/// The lawn the player is on, 1 first.
inline constexpr std::string_view kLawnNumber = "lawnNumber";
inline constexpr std::string_view kHaptic = "Haptic";
inline constexpr std::string_view kSound = "Sound";
/// The "Large text" switch: every label a quarter larger.
inline constexpr std::string_view kLargeText = "largeText";
/// The language the player chose: "auto" (absent too) follows the system's, else a code ("de").
inline constexpr std::string_view kLanguage = "language";

/// Where the `n`-th unreadable value of `key` is kept, as text, when a mend replaces it:
/// "KEY:unreadable" for the first, then "KEY:unreadable:2", "KEY:unreadable:3", ...
std::string AsideKey(std::string_view key, int n = 1);
/// Whether `candidate` is one of the places `AsideKey` gives for `key` (any `n`).
bool IsAsideKey(std::string_view candidate, std::string_view key);
/// Every key of the player's progress, the keys a reset clears: all of `StoredKeys` but the
/// player's settings ("Haptic", "Sound", "largeText", "language").
std::vector<std::string> ProgressKeys();
} // namespace SaveKeys

enum class StoredKind { Int, Float, Text };

struct StoredKey {
    std::string_view key;
    StoredKind kind;
    std::string_view meaning;
    std::string_view stateField;  ///< where the simulator's state shows it ("" when it does not)
    std::int32_t min = INT32_MIN; ///< the integers play makes sense of (integer keys only)
    std::int32_t max = INT32_MAX;
    std::int32_t def = 0; ///< what play takes when the key is absent or cannot be read (integers)
};

/// The keys, the part levels first, then the purchase count, the currencies and the switches.
std::span<const StoredKey> StoredKeys();

/// The entry of `key` (exact, case-sensitive), or nullptr.
const StoredKey* FindStoredKey(std::string_view key);

/// The switches and hints, which no progress property reads: each read once at the start, so
/// that a value outside the key's range is mended with a warning like every other.
std::span<const std::string_view> SwitchKeys();

/// "integer", "float" or "text".
std::string_view KindName(StoredKind kind);

} // namespace game
