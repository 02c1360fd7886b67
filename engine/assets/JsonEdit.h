// Changing values of a JSON text in place, for tools that write the designer's files: the
// value's own characters are replaced and every other byte (key order, spacing, line breaks) is
// kept, so the file differs from the one the designer wrote only where a value changed.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

/// One step into a JSON value: a member's key or a list's index.
using JsonStep = std::variant<std::string, std::size_t>;
/// The steps from the top value to one inside it.
using JsonPath = std::vector<JsonStep>;

/// A path that leads nowhere, a text that is not JSON, or a replacement that is not one value;
/// the message names the path.
class JsonEditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A path written as "mowerConfig._weaponWidth[1].data[2]" ("" for the top value).
std::string PathText(const JsonPath& path);

/// Where a value's text lies: its first character and its length.
struct JsonSpan {
    std::size_t begin = 0;
    std::size_t size = 0;
};

/// The text of the value at `path` in `text` (of a repeated key, the last, as a reader takes it).
/// Throws JsonEditError naming the path: a member or an entry that is not there, a step into a
/// value that is neither an object nor a list, or a text that is not JSON.
JsonSpan FindJsonValue(std::string_view text, const JsonPath& path);

/// `text` with the value at `path` replaced by `value`, the JSON text of one value; every other
/// byte kept. Throws JsonEditError as FindJsonValue does, or when `value` is not one JSON value.
std::string ReplaceJsonValue(std::string_view text, const JsonPath& path, std::string_view value);

/// The shortest text of `v` that reads back as the same float: "1.53876", "2", "-0.5", "1e+20";
/// with `digits`, the shortest of at most that many significant digits ("2.28" for 2.2800004 at
/// 6). Throws std::invalid_argument for a NaN or an infinity, which JSON cannot hold.
std::string FloatJsonText(float v, int digits = 0);

} // namespace eng
