// One language's words for the player, as the designer wrote them (assets/strings/CODE.json):
// a key that says what the text is ("settings.close") and its text, with named places for the
// numbers the game fills in ("Collect {amount}$"). Numbers are formatted by the game before they
// go in, so 1.79K reads the same in every language.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// A number (or word) for one named place of a text: {"amount", "1.79K"} fills "{amount}".
struct TextValue {
    std::string_view name;
    std::string value;
};

class StringTable {
public:
    StringTable() = default;
    /// Reads a table file's contents: {"language": "de", "strings": {"key": "text", ...}}.
    /// Throws std::invalid_argument starting with `where` and naming the faulty member.
    static StringTable FromJson(const nlohmann::json& data, const std::string& where);

    /// The language code the file says it holds ("de").
    const std::string& language() const { return _language; }
    /// The text of `key`, or nullptr when this table has none.
    const std::string* Find(std::string_view key) const;
    /// Every key with its text, in key order.
    const std::map<std::string, std::string, std::less<>>& entries() const { return _entries; }

private:
    std::string _language;
    std::map<std::string, std::string, std::less<>> _entries;
};

/// `text` with every "{name}" of `values` replaced by its value; a place without a value stays as
/// written (so a missing number shows, rather than vanishing) and "{{" writes one "{".
std::string FillPlaceholders(std::string_view text, std::span<const TextValue> values);

/// The names of the places in `text` ("Collect {amount}$" → {"amount"}), in the order they appear.
std::vector<std::string> PlaceholderNames(std::string_view text);

} // namespace game
