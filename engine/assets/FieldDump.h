// A debug dump of declared fields as JSON, in the same form the scene files use.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

namespace eng {

class Behaviour;
class FieldVisitor;
class Object;

/// The declared fields of `b` as a JSON object.
nlohmann::json DumpFields(Behaviour& b);
/// The fields a record declares through `fields` (its `Fields` walk) as a JSON object.
nlohmann::json DumpRecord(const std::function<void(FieldVisitor&)>& fields);
/// An object with its transform, behaviours (and their fields) and children.
nlohmann::json DumpObject(Object& o);

} // namespace eng
