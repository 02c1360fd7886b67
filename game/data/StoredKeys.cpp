/*
 * Describes every stored key in one constant table, from which the lookups and the list of
 * progress keys are derived. A new row therefore counts as progress, and is copied, loaded and
 * reset, unless ProgressKeys leaves it out by name. The names for values kept aside are built and
 * recognised here as well; AsideKey and IsAsideKey must agree on their form.
 */
#include "game/data/StoredKeys.h"

#include "game/data/DataManager.h"

#include <array>
#include <charconv>

namespace game {

namespace {

constexpr std::int32_t kLowestLv = 0;
// The row texts below spell this range out as 0 to 4, and PurchaseConfig.cpp has its own 4, so
// neither follows a change of the threshold.
constexpr std::int32_t kHighestLv = DataManager::kMaxLvThreshold + 1;

using namespace SaveKeys;

// The numbers closing a row are its lowest value, its highest and its fresh start, as in 1,
// INT32_MAX, 1 for the purchase count. Row order matters: ProgressKeys keeps it, and the entries
// of a progress copy follow it. The table lives as long as the program, so the spans and pointers
// handed out below stay valid.
constexpr std::array kKeys{
    StoredKey{kDaoPian, StoredKind::Int, "level of the blade (DaoPian), 0 to 4", "levels.DaoPian", kLowestLv,
              kHighestLv},
    StoredKey{kZhiJia, StoredKind::Int, "level of the bracket (ZhiJia), 0 to 4", "levels.ZhiJia", kLowestLv,
              kHighestLv},
    StoredKey{kLunTai, StoredKind::Int, "level of the tyres (LunTai; the key says wheel), 0 to 4",
              "levels.LunTai", kLowestLv, kHighestLv},
    StoredKey{kTuiJinQi, StoredKind::Int, "level of the thruster (TuiJinQi), 0 to 4", "levels.TuiJinQi",
              kLowestLv, kHighestLv},
    StoredKey{kYinQing, StoredKind::Int, "level of the engine (YinQing), 0 to 4", "levels.YinQing", kLowestLv,
              kHighestLv},
    StoredKey{kBuyTimes, StoredKind::Int, "purchases so far plus one; the next price follows it", "buyTimes",
              1, INT32_MAX, 1},
    StoredKey{kMoney, StoredKind::Int, "the money balance", "money", 0},
    StoredKey{"Diamond", StoredKind::Int, "the diamond balance (not used in play)", "", 0},
    StoredKey{"None", StoredKind::Int, "the balance of the currency None (not used in play)", "", 0},
    StoredKey{kWorkshopGrid, StoredKind::Text,
              "the workshop's slots and the drops and refunds under way (docs/saved-progress.md)", "slots"},
    StoredKey{kHintTap, StoredKind::Int, "1 once the lawn was tapped: the tap hint no longer shows", "hint",
              0, 1},
    StoredKey{kHintBuy, StoredKind::Int, "1 once a part was bought: the buy hint no longer shows", "hint", 0,
              1},
    StoredKey{kHintUpgrade, StoredKind::Int,
              "1 once a part went onto the mower: the upgrade hint no longer shows", "hint", 0, 1},
    StoredKey{kHintMerge, StoredKind::Int, "1 once two parts were merged: the merge hint no longer shows",
              "hint", 0, 1},
    StoredKey{kGoalIndex, StoredKind::Int, "the current goal's place in the designer's list, 0 first",
              "goal.id", 0},
    StoredKey{kGoalProgress, StoredKind::Int, "the current goal's progress since it started", "goal.progress",
              0},
    StoredKey{kLastPlayed, StoredKind::Text,
              "when play last ran: milliseconds since 1970 UTC, as text (what the mower earns while away "
              "is measured from it)",
              "away"},
    StoredKey{kLawnNumber, StoredKind::Int,
              "the lawn the player is on, 1 first (its earnings multiplier and look are designer data)",
              "lawnNumber", 1, INT32_MAX, 1},
    StoredKey{kHaptic, StoredKind::Int,
              "vibration: absent or 0 off, anything else on (the settings panel writes it; a phone's first "
              "start writes 1)",
              ""},
    StoredKey{kSound, StoredKind::Int,
              "sound: 0 off, anything else on; absent is on (the settings panel writes it)", "sound",
              INT32_MIN, INT32_MAX, 1},
    StoredKey{
        kLargeText, StoredKind::Int,
        "large text: absent or 0 off, 1 on (every label a quarter larger; the settings panel writes it)",
        "largeText", 0, 1},
    StoredKey{kLanguage, StoredKind::Text,
              "the language the player chose in the settings: auto (or absent) follows the system's or the "
              "browser's, else en, es, fr, de or pt (any other text counts as auto)",
              ""},
};

// Integer keys that act as on or off. The four hints among them are progress, the other three
// belong to the device, so this list does not say what a reset clears.
constexpr std::array kSwitchKeys{kHintTap, kHintBuy, kHintUpgrade, kHintMerge, kHaptic, kSound, kLargeText};

} // namespace

std::span<const StoredKey> StoredKeys() {
    return kKeys;
}

// The match is exact and case-sensitive, and an aside key such as "buyTimes:unreadable" has no
// row, so callers passing names from elsewhere must expect null.
const StoredKey* FindStoredKey(std::string_view key) {
    for (const StoredKey& k : kKeys)
        if (k.key == key) return &k;
    return nullptr;
}

std::span<const std::string_view> SwitchKeys() {
    return kSwitchKeys;
}

// The first name carries no number, and neither does one asked for with 0 or less; numbering shows
// from 2 on.
std::string SaveKeys::AsideKey(std::string_view key, int n) {
    std::string aside = std::string(key) + ":unreadable";
    return n <= 1 ? aside : aside + ":" + std::to_string(n);
}

// Accepts just the names AsideKey can produce for this key, so a reset does not clear a key that
// merely begins alike.
bool SaveKeys::IsAsideKey(std::string_view candidate, std::string_view key) {
    const std::string first = AsideKey(key);
    if (candidate.substr(0, first.size()) != first) return false;
    const std::string_view rest = candidate.substr(first.size());
    // Has to come before the parsing, which starts one character into rest and would begin past
    // the end of an empty one.
    if (rest.empty()) return true;
    // ":N" for the second and later, N from 2 written as AsideKey writes it.
    int n = 0;
    // Skips the first character unseen; the return below checks that it is the colon.
    const auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
    // A number too large for int fails through ec, and ":2x" because parsing stops early. The last
    // comparison catches ":02", which parses as 2 but is written ":2" by AsideKey.
    return rest[0] == ':' && ec == std::errc() && end == rest.data() + rest.size() && n >= 2 &&
           AsideKey(key, n) == candidate;
}

// Device settings are left out by name. Each call builds a new list, so a caller that needs
// iterators must hold the result in a variable first.
std::vector<std::string> SaveKeys::ProgressKeys() {
    std::vector<std::string> keys;
    for (const StoredKey& k : kKeys)
        if (k.key != kHaptic && k.key != kSound && k.key != kLargeText && k.key != kLanguage)
            keys.emplace_back(k.key);
    return keys;
}

std::string_view KindName(StoredKind kind) {
    // Without a default case, compilers can warn when a new kind is missing here; the "?" answers
    // for a value outside the enum.
    switch (kind) {
    case StoredKind::Int:
        return "integer";
    case StoredKind::Float:
        return "float";
    case StoredKind::Text:
        return "text";
    }
    return "?";
}

} // namespace game
