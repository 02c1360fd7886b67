/*
 * Keeps the chosen language's table and the English one in state tied to the run, and answers text
 * lookups from them. UseLanguage fills both tables; if Text is called first, it loads English by
 * itself. A lookup tries the chosen table, then English, then falls back to the key, so a missing
 * text or an unreadable file still leaves something to show.
 */
#include "game/data/Words.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/Languages.h"
#include "game/foundation/RunState.h"

#include <exception>
#include <new>
#include <set>

namespace game {

namespace {

constexpr const char* kStringsFolder = "strings";

struct WordsState {
    std::string language{kEnglish};
    StringTable english;
    StringTable chosen;
    bool loaded = false;
    bool failed = false; ///< English could not be read: said once, then keys are shown
    std::vector<std::string> systemLanguages;
    std::set<std::string, std::less<>> missing; ///< keys already said to be missing
};

eng::AssetStore& AssetsOfRunningGame() {
    eng::Runtime* runtime = eng::Runtime::Current();
    eng::AssetStore* assets = runtime ? runtime->Service<eng::AssetStore>() : nullptr;
    if (!assets) throw eng::AssetError("strings: the runtime has no asset store to read the words from");
    return *assets;
}

// English on first use, when nothing chose a language before.
void EnsureLoaded(WordsState& s) {
    // After a failure this returns at once, so the file is not read and the error not logged on
    // every lookup; a successful UseLanguage clears the flag.
    if (s.loaded || s.failed) return;
    try {
        s.english = ReadStringTable(AssetsOfRunningGame(), kEnglish);
        s.chosen = s.english;
        s.loaded = true;
    } catch (const std::bad_alloc&) {
        throw; // out of memory is the engine's to note, not a missing table
    } catch (const std::exception& e) {
        s.failed = true;
        eng::Log::Error(e.what());
    }
}

} // namespace

StringTable ReadStringTable(const eng::AssetStore& assets, std::string_view code) {
    const std::string file = assets.PathOf(kStringsFolder, code).string();
    const nlohmann::json data = assets.ReadJson(kStringsFolder, code); // names the file on failure
    try {
        StringTable table = StringTable::FromJson(data, file);
        // A file must name the language it is stored under: de.json saying "fr" is refused.
        if (table.language() != code)
            throw std::invalid_argument(file + ".language: says \"" + table.language() + "\", expected \"" +
                                        std::string(code) + "\"");
        return table;
    } catch (const std::invalid_argument& e) {
        // Callers get one error type for a bad table, whether reading or checking it failed.
        throw eng::AssetError(e.what());
    }
}

void UseLanguage(std::string_view code) {
    eng::AssetStore& assets = AssetsOfRunningGame();
    // Both tables are read into locals before the state is touched, so a throw here leaves the
    // language in use as it was.
    StringTable english = ReadStringTable(assets, kEnglish);
    StringTable chosen = code == kEnglish ? english : ReadStringTable(assets, code);
    WordsState& s = RunState<WordsState>("strings");
    s.english = std::move(english);
    s.chosen = std::move(chosen);
    s.language = std::string(code);
    s.loaded = true;
    s.failed = false;
}

std::string CurrentLanguage() {
    const WordsState* s = FindRunState<WordsState>();
    return s ? s->language : std::string(kEnglish);
}

void SetSystemLanguages(std::vector<std::string> preferred) {
    RunState<WordsState>("strings").systemLanguages = std::move(preferred);
}

std::vector<std::string> SystemLanguages() {
    const WordsState* s = FindRunState<WordsState>();
    return s ? s->systemLanguages : std::vector<std::string>();
}

std::string Text(std::string_view key, std::initializer_list<TextValue> values) {
    try {
        WordsState& s = RunState<WordsState>("strings");
        EnsureLoaded(s);
        const std::string* text = s.chosen.Find(key);
        if (!text) text = s.english.Find(key);
        if (!text) {
            // Warns only when the tables are loaded, since after a failed load every key would be
            // missing; emplace reports true just the first time, so each key is logged once.
            if (s.loaded && s.missing.emplace(key).second)
                eng::Log::Warning("strings: no text for \"" + std::string(key) + "\" in en.json");
            // The key serves as the text, so any places written in it are filled too.
            return FillPlaceholders(key, std::span(values.begin(), values.size()));
        }
        return FillPlaceholders(*text, std::span(values.begin(), values.size()));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("strings: ") + e.what());
        // Here the key goes back as it is, with no places filled, so a caller drawing a label need
        // not handle the error.
        return std::string(key);
    }
}

} // namespace game
