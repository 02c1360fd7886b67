/*
 * Turns a parsed strings file into a lookup table and fills the named places in its texts. Reading
 * is strict: a wrong shape or an unexpected member throws, so a table that comes back has a
 * language code and nothing but text entries. Scan alone parses the place syntax, for both filling
 * and listing names, so the two agree on what counts as a place.
 */
#include "game/data/StringTable.h"

#include <stdexcept>

namespace game {

StringTable StringTable::FromJson(const nlohmann::json& data, const std::string& where) {
    if (!data.is_object())
        throw std::invalid_argument(where + ": expected an object with \"language\" and \"strings\", found " +
                                    data.type_name());
    const auto language = data.find("language");
    if (language == data.end() || !language->is_string() || language->get<std::string>().empty())
        throw std::invalid_argument(where + ".language: expected the language's code as text");
    const auto strings = data.find("strings");
    if (strings == data.end() || !strings->is_object())
        throw std::invalid_argument(where + ".strings: expected an object of keys and texts");
    // An extra member is an error too, so texts put beside "strings" by mistake are not silently
    // lost.
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "language" && it.key() != "strings")
            throw std::invalid_argument(where + "." + it.key() + ": unknown member");
    StringTable table;
    table._language = language->get<std::string>();
    for (auto it = strings->begin(); it != strings->end(); ++it) {
        if (!it.value().is_string())
            throw std::invalid_argument(where + ".strings." + it.key() + ": expected a text, found " +
                                        it.value().type_name());
        table._entries.emplace(it.key(), it.value().get<std::string>());
    }
    return table;
}

// The pointer leads into this table, so it must not be kept once the table is destroyed or
// assigned over.
const std::string* StringTable::Find(std::string_view key) const {
    const auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

namespace {

// Calls `place(name)` for every "{name}" of `text` and `plain(piece)` for what lies between.
template <typename Place, typename Plain> void Scan(std::string_view text, Place&& place, Plain&& plain) {
    size_t from = 0;
    while (from < text.size()) {
        const size_t open = text.find('{', from);
        if (open == std::string_view::npos) break;
        // A doubled brace: the piece keeps the first "{" and skips the second, so "a{{b}" gives
        // "a{", then "b}", and no place.
        if (open + 1 < text.size() && text[open + 1] == '{') {
            plain(text.substr(from, open + 1 - from));
            from = open + 2;
            continue;
        }
        const size_t close = text.find('}', open + 1);
        // Without a closing brace the rest, "{" included, goes out as plain text below.
        if (close == std::string_view::npos) break;
        plain(text.substr(from, open - from));
        place(text.substr(open + 1, close - open - 1));
        from = close + 1;
    }
    plain(text.substr(std::min(from, text.size())));
}

} // namespace

std::string FillPlaceholders(std::string_view text, std::span<const TextValue> values) {
    std::string out;
    out.reserve(text.size() + 16);
    Scan(
        text,
        [&](std::string_view name) {
            // The first value of that name wins; its text is not scanned again, so braces inside
            // it stay.
            for (const TextValue& v : values)
                if (v.name == name) {
                    out += v.value;
                    return;
                }
            out.append("{").append(name).append("}");
        },
        [&](std::string_view piece) { out += piece; });
    return out;
}

// A name that appears twice is listed twice.
std::vector<std::string> PlaceholderNames(std::string_view text) {
    std::vector<std::string> names;
    Scan(
        text, [&](std::string_view name) { names.emplace_back(name); }, [](std::string_view) {});
    return names;
}

} // namespace game
