// Shader property identifiers: each property name is turned into a small integer once, so the
// per-frame material writes compare integers instead of strings. Ids are stable for the run.
#pragma once

#include <string>
#include <string_view>

namespace eng {

/// The id of the shader property `name` (the same id for the same name for the whole run; ids
/// start at 1). Throws std::invalid_argument when `name` is empty.
int PropertyToId(std::string_view name);

/// The name an id was made from; throws std::out_of_range for an id never handed out.
const std::string& PropertyName(int id);

} // namespace eng
