/*
 * Turns values a tool computed into in-place changes of a JSON text. AddRowEdits checks that the
 * file's lists have the lengths of the rows and emits one edit per number; ApplyNumberEdits then
 * compares each edit with the text and replaces only the numbers that differ. Both find values by
 * path in the raw text, so bytes outside a replaced number survive.
 */
#include "apps/common/NumberEdits.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

nlohmann::json ValueAt(std::string_view text, const eng::JsonPath& path) {
    const eng::JsonSpan span = eng::FindJsonValue(text, path);
    return nlohmann::json::parse(text.substr(span.begin, span.size));
}

std::size_t ListLength(std::string_view text, const eng::JsonPath& path) {
    const nlohmann::json list = ValueAt(text, path);
    if (!list.is_array())
        throw eng::JsonEditError(eng::PathText(path) + ": a list was expected, the file holds " +
                                 list.type_name());
    return list.size();
}

} // namespace

std::string ApplyNumberEdits(std::string text, const std::vector<NumberEdit>& edits, std::size_t& changed) {
    changed = 0;
    for (const NumberEdit& edit : edits) {
        // Looked up in the text as edited so far: a replacement can change a number's length and
        // shift everything behind it, so offsets from an earlier lookup would not hold.
        const nlohmann::json now = ValueAt(text, edit.path);
        if (!now.is_number())
            throw eng::JsonEditError(eng::PathText(edit.path) + ": a number was expected, the file holds " +
                                     now.type_name());
        // A zero is written as 0, never -0 (a tool's -0.0f × spacing is a plain zero to the designer).
        const float value = edit.value == 0.0f ? 0.0f : edit.value;
        const std::string written = eng::FloatJsonText(value, kWrittenDigits);
        // Both sides go through the same formatting, so 2.2800004 against a file's 2.28 compares
        // equal and the file's own spelling stays.
        if (eng::FloatJsonText(now.get<float>(), kWrittenDigits) == written) continue;
        text = eng::ReplaceJsonValue(text, edit.path, written);
        ++changed;
    }
    return text;
}

void AddRowEdits(std::string_view text, const eng::JsonPath& path,
                 const std::vector<std::vector<float>>& rows, std::vector<NumberEdit>& edits,
                 const char* rowMember) {
    const auto lengthsMatch = [&](const eng::JsonPath& at, std::size_t want) {
        const std::size_t have = ListLength(text, at);
        if (have != want)
            throw eng::JsonEditError(
                eng::PathText(at) + ": the file holds " + std::to_string(have) + " entries and the game " +
                std::to_string(want) +
                "; only values are written back, so give the file that many by hand first");
    };
    // The outer length is checked before any row, so every index r used below exists in the file.
    lengthsMatch(path, rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        eng::JsonPath row = path;
        row.emplace_back(r);
        if (rowMember) row.emplace_back(std::string(rowMember));
        lengthsMatch(row, rows[r].size());
        // With r = 1, c = 2 and a `rowMember` of "points", the path is that of the list followed
        // by 1, "points", 2.
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            eng::JsonPath at = row;
            at.emplace_back(c);
            edits.push_back({std::move(at), rows[r][c]});
        }
    }
}

} // namespace game
