// The values of a record's declared fields as JSON, in the form the asset files use: what a tool
// compares to tell which fields a file set to something else than the defaults.
#pragma once

#include "engine/core/Fields.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace eng {

/// The fields `fields` declares (a record's `Fields` walk) with their values, as a JSON object.
nlohmann::json RecordValues(const std::function<void(FieldVisitor&)>& fields);

} // namespace eng
