// The running game's words: the table of the language in use with the English one behind it,
// read from the assets when the language is chosen, and the system's preferred languages, which
// the "auto" setting follows. Kept by the running runtime, so a new session chooses afresh.
#pragma once

#include "game/data/StringTable.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class AssetStore;
}

namespace game {

/// The table of `code` from `assets` (strings/CODE.json); throws eng::AssetError naming the file
/// when it is missing or faulty, or says another language than its name.
StringTable ReadStringTable(const eng::AssetStore& assets, std::string_view code);

/// Speaks `code` from now on in the running runtime: reads its table and the English one from
/// the runtime's assets. Throws eng::AssetError naming the file (nothing changes then).
void UseLanguage(std::string_view code);
/// The language in use ("en" before any was chosen).
std::string CurrentLanguage();

/// What the system or browser prefers, most wanted first, for the "auto" setting.
void SetSystemLanguages(std::vector<std::string> preferred);
std::vector<std::string> SystemLanguages();

/// The text of `key` in the language in use, with `values` in its places: from English when that
/// table lacks the key, the key itself when English lacks it too (said once in the log). Before a
/// language is chosen, English is read from the runtime's assets. Throws only std::bad_alloc.
std::string Text(std::string_view key, std::initializer_list<TextValue> values = {});

} // namespace game
