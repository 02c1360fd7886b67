// Every key the game keeps in the settings store, with its kind and what it means: the one list
// that tools (the simulator's overrides, its --help, the docs) check stored values against.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace game {

enum class StoredKind { Int, Float, Text };

struct StoredKey {
    std::string_view key;
    StoredKind kind;
    std::string_view meaning;
    std::string_view stateField;  ///< where the simulator's state shows it ("" when it does not)
    std::int32_t min = INT32_MIN; ///< the integers play makes sense of (integer keys only)
    std::int32_t max = INT32_MAX;
};

/// The keys, the part levels first, then the purchase count, the currencies and the switches.
std::span<const StoredKey> StoredKeys();

/// The entry of `key` (exact, case-sensitive), or nullptr.
const StoredKey* FindStoredKey(std::string_view key);

/// "integer", "float" or "text".
std::string_view KindName(StoredKind kind);

} // namespace game
