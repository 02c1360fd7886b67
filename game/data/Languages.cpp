/*
 * Picks the game's language by narrowing free-form locale tags to the codes in kLanguages. The
 * views returned for a language point at constants and not at the arguments, so they outlive the
 * strings passed in.
 */
#include "game/data/Languages.h"

#include <algorithm>

namespace game {

bool IsLanguage(std::string_view code) {
    return std::find(kLanguages.begin(), kLanguages.end(), code) != kLanguages.end();
}

// "pt_BR.UTF-8" is cut at the underscore to "pt"; a tag without a separator is taken whole. The
// length test drops "C" and "POSIX", while "zh" passes it and fails the lookup.
std::optional<std::string_view> LanguageOfTag(std::string_view tag) {
    // The language is what comes before the region, the encoding or the modifier.
    const size_t end = tag.find_first_of("_-.@");
    const std::string_view head = tag.substr(0, end);
    if (head.size() != 2) return std::nullopt;
    std::string lower(head);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Returns the table's entry, since a view of the local string would dangle.
    for (std::string_view code : kLanguages)
        if (code == lower) return code;
    return std::nullopt;
}

std::string_view ChooseLanguage(std::span<const std::string> preferred) {
    for (const std::string& tag : preferred)
        if (const std::optional<std::string_view> code = LanguageOfTag(tag)) return *code;
    return kEnglish;
}

std::vector<std::string> EnvironmentLanguageTags(const char* language, const char* lcAll, const char* lang) {
    std::vector<std::string> tags;
    if (language) {
        std::string_view list(language);
        while (!list.empty()) {
            const size_t colon = list.find(':');
            // A colon at position 0 marks an empty entry: "de::fr" yields "de" and "fr" only.
            if (colon != 0) tags.emplace_back(list.substr(0, colon));
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    for (const char* one : {lcAll, lang})
        if (one && *one) tags.emplace_back(one);
    return tags;
}

// A forced code outside the table is passed over and the setting decides.
std::string_view ResolveLanguage(std::string_view forced, std::string_view setting,
                                 std::span<const std::string> preferred) {
    for (std::string_view code : kLanguages) {
        if (code == forced) return code;
    }
    for (std::string_view code : kLanguages) {
        if (code == setting) return code;
    }
    return ChooseLanguage(preferred);
}

// "auto" is not in the table, so it takes the same path as an unknown setting and leads to "en".
std::string_view NextLanguageSetting(std::string_view setting) {
    const auto at = std::find(kLanguages.begin(), kLanguages.end(), setting);
    if (at == kLanguages.end()) return kLanguages.front();
    const auto next = at + 1;
    return next == kLanguages.end() ? kAutoLanguage : *next;
}

} // namespace game
