// A debug dump of declared fields as JSON, in the same form the scene files use.
#pragma once

#include <nlohmann/json.hpp>

namespace eng {

class Behaviour;
class Object;

/// The declared fields of `b` as a JSON object.
nlohmann::json DumpFields(Behaviour& b);
/// An object with its transform, behaviours (and their fields) and children.
nlohmann::json DumpObject(Object& o);

} // namespace eng
