// Numbers of a designer's file set to the values a tool computed, in place, to six significant
// digits (the tools compute in floats, whose last digits are noise: a calibrated 2.2800004 is the
// designer's 2.28): a number that already reads as its value to those digits keeps its text ("1.0"
// stays "1.0"), one that does not is written anew, and every other byte of the file stays as it was.
#pragma once

#include "engine/assets/JsonEdit.h"

#include <cstddef>
#include <string>
#include <vector>

namespace game {

/// The significant digits a number is compared and written with.
inline constexpr int kWrittenDigits = 6;

/// A number of a file and the value it is to hold.
struct NumberEdit {
    eng::JsonPath path;
    float value = 0.0f;
};

/// `text` with the edits made; `changed` counts the numbers rewritten. Throws eng::JsonEditError
/// naming the path that leads nowhere or to a value that is not a number.
std::string ApplyNumberEdits(std::string text, const std::vector<NumberEdit>& edits, std::size_t& changed);

/// The edits that give the list at `path` of `text` the values of `rows`: a list of lists of
/// numbers (3D points), or with `rowMember` a list of objects whose member of that name is the
/// row's list. eng::JsonEditError when a list of the file has another length than its row.
void AddRowEdits(std::string_view text, const eng::JsonPath& path,
                 const std::vector<std::vector<float>>& rows, std::vector<NumberEdit>& edits,
                 const char* rowMember = nullptr);

} // namespace game
