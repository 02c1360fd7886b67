/*
 * Finds where one value sits in a JSON text and swaps just those bytes, so the spacing, member
 * order and number forms around it stay as they were. FindJsonValue has the JSON library accept
 * the whole text first, since JsonCursor checks no syntax itself. It then goes down the path one
 * step at a time, through EnterMember or EnterEntry, and returns the span that ReplaceJsonValue
 * cuts out. A step that does not fit the text throws JsonEditError with the path up to that step.
 */
#include "engine/assets/JsonEdit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

// Walks a text that is known to be JSON (checked before the walk), so it only needs to find
// where things start and end.
class JsonCursor {
public:
    explicit JsonCursor(std::string_view text) : _text(text) {
        if (_text.starts_with("\xEF\xBB\xBF")) _at = 3; // a byte-order mark, which the reader skips too
    }

    std::size_t position() const { return _at; }
    void MoveTo(std::size_t at) { _at = at; }
    // Moves the cursor past white space before looking, so position() right after a Peek is the
    // start of the next token. At the end of the text it gives '\0', which matches no JSON token.
    char Peek() {
        SkipSpace();
        return _at < _text.size() ? _text[_at] : '\0';
    }
    void Take() { ++_at; }

    /// Past the value starting here.
    void SkipValue() {
        SkipSpace();
        const char c = Peek();
        if (c == '"') return SkipString();
        if (c != '{' && c != '[') {
            // A number, true, false or null has no closing mark of its own, so it ends at white
            // space, a comma, a closing bracket or the end of the text: in "[12, 3]" the first
            // entry stops at the comma.
            while (_at < _text.size() && !IsSpace(_text[_at]) && _text[_at] != ',' && _text[_at] != ']' &&
                   _text[_at] != '}')
                ++_at;
            return;
        }
        // Brackets balance in JSON outside strings, whatever kind they are.
        std::size_t depth = 0;
        while (_at < _text.size()) {
            const char d = _text[_at];
            // Strings are skipped whole, so a bracket inside one does not count. For [{"a": "]"}]
            // the depth goes 1, 2, 1, 0 and the walk stops after the last bracket.
            if (d == '"') {
                SkipString();
                continue;
            }
            ++_at;
            if (d == '{' || d == '[') ++depth;
            if ((d == '}' || d == ']') && --depth == 0) return;
        }
    }

    /// The key starting here, decoded, with the cursor past it.
    std::string Key() {
        SkipSpace();
        const std::size_t from = _at;
        SkipString();
        return nlohmann::json::parse(_text.substr(from, _at - from)).get<std::string>();
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void SkipSpace() {
        while (_at < _text.size() && IsSpace(_text[_at]))
            ++_at;
    }
    void SkipString() {
        ++_at; // the opening quote
        while (_at < _text.size() && _text[_at] != '"')
            _at += _text[_at] == '\\' ? 2 : 1;
        ++_at; // the closing quote
    }

    std::string_view _text;
    std::size_t _at = 0;
};

const char* KindAt(char c) {
    switch (c) {
    case '{':
        return "an object";
    case '[':
        return "a list";
    case '"':
        return "a text";
    case 't':
    case 'f':
        return "true or false";
    case 'n':
        return "null";
    // The text is known to be JSON, so a value that starts with none of the characters above can
    // only be a number.
    default:
        return "a number";
    }
}

JsonPath Prefix(const JsonPath& path, std::size_t steps) {
    return JsonPath(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(steps));
}

// Names the first `steps` steps only: for the path "items", 2, "size" and steps = 2 the message
// starts with "items[2]".
[[noreturn]] void Fail(const JsonPath& path, std::size_t steps, const std::string& what) {
    throw JsonEditError(PathText(Prefix(path, steps)) + ": " + what);
}

// Leaves the cursor on the value of member `key` of the object starting here.
void EnterMember(JsonCursor& cursor, const std::string& key, const JsonPath& path, std::size_t step) {
    cursor.Take(); // {
    std::size_t found = std::string::npos;
    while (cursor.Peek() == '"') {
        const bool match = cursor.Key() == key;
        // Peek passes any space before the colon, so that Take steps over the colon itself.
        cursor.Peek();
        cursor.Take(); // :
        cursor.Peek();
        if (match) found = cursor.position(); // the last of a repeated key is the one read
        cursor.SkipValue();
        if (cursor.Peek() == ',') cursor.Take();
    }
    if (found == std::string::npos) Fail(path, step + 1, "missing (the object has no member of that name)");
    cursor.MoveTo(found);
}

// Leaves the cursor on entry `index` of the list starting here.
void EnterEntry(JsonCursor& cursor, std::size_t index, const JsonPath& path, std::size_t step) {
    cursor.Take(); // [
    std::size_t count = 0;
    // The closing bracket is tested before the index, so index 2 in a list of two entries, or
    // index 0 in an empty list, ends in the failure below with the right count.
    while (cursor.Peek() != ']') {
        if (count == index) return;
        cursor.SkipValue();
        ++count;
        if (cursor.Peek() == ',') cursor.Take();
    }
    Fail(path, step + 1, "missing (the list has " + std::to_string(count) + " entries)");
}

} // namespace

std::string PathText(const JsonPath& path) {
    std::string text;
    for (const JsonStep& step : path) {
        if (const std::string* key = std::get_if<std::string>(&step)) {
            if (!text.empty()) text += '.';
            text += *key;
        } else {
            text += "[" + std::to_string(std::get<std::size_t>(step)) + "]";
        }
    }
    return text;
}

JsonSpan FindJsonValue(std::string_view text, const JsonPath& path) {
    if (!nlohmann::json::accept(text)) throw JsonEditError(PathText(path) + ": the text is not JSON");
    JsonCursor cursor(text);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char at = cursor.Peek();
        if (const std::string* key = std::get_if<std::string>(&path[i])) {
            if (at != '{') Fail(path, i + 1, std::string("no member here: the value is ") + KindAt(at));
            EnterMember(cursor, *key, path, i);
        } else {
            if (at != '[') Fail(path, i + 1, std::string("no entry here: the value is ") + KindAt(at));
            EnterEntry(cursor, std::get<std::size_t>(path[i]), path, i);
        }
    }
    // Skips the space before the value so the span holds the value alone: in {"a": 12} the path
    // "a" gives begin 6 and size 2. An empty path gives the whole top value.
    cursor.Peek();
    const std::size_t begin = cursor.position();
    cursor.SkipValue();
    return {begin, cursor.position() - begin};
}

std::string ReplaceJsonValue(std::string_view text, const JsonPath& path, std::string_view value) {
    // Checked before anything is cut: a text such as "1, 2" would otherwise turn one list entry
    // into two.
    if (!nlohmann::json::accept(value))
        throw JsonEditError(PathText(path) + ": the new value '" + std::string(value) +
                            "' is not one JSON value");
    const JsonSpan span = FindJsonValue(text, path);
    std::string edited;
    edited.reserve(text.size() + value.size());
    edited.append(text.substr(0, span.begin));
    edited.append(value);
    edited.append(text.substr(span.begin + span.size));
    return edited;
}

std::string FloatJsonText(float v, int digits) {
    if (!std::isfinite(v)) throw std::invalid_argument("v: JSON holds no NaN or infinity");
    char buffer[64];
    // With `digits` above 0, v is rounded to that many significant digits, at most 17: 0.6666667
    // with 3 gives "0.667". Otherwise the float overload writes the shortest text that reads back
    // as the same float, so 0.1f gives "0.1"; widened to double first, it would give
    // 0.10000000149011612.
    const auto result = digits > 0 ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v),
                                                   std::chars_format::general, std::min(digits, 17))
                                   : std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

} // namespace eng
