// Where an object of the running scene is written in its scene file: the file's objects and their
// children are matched by name from the top, so a tool can change that object's entry in place.
#pragma once

#include "engine/assets/JsonEdit.h"
#include "engine/core/Object.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace game {

/// The object's names from the top of the scene, as "MainCamera/UI/WorkshopPanel".
std::string ScenePathOf(const eng::Object& object);

/// The path in `scene` (a scene file's JSON) of the entry of `object`: objects[i].children[j]...
/// Throws std::invalid_argument naming the object when the file does not hold it (made at run
/// time, or copied from a template) or holds two entries of its name where it would be.
eng::JsonPath SceneObjectPath(const nlohmann::json& scene, const eng::Object& object);

/// The value at `path` in `scene` (a path these functions gave).
const nlohmann::json& SceneEntry(const nlohmann::json& scene, const eng::JsonPath& path);

/// The path of the behaviour entry of `type` on `object` (…components[k]); std::invalid_argument
/// naming the object and the type when the entry has none.
eng::JsonPath SceneComponentPath(const nlohmann::json& scene, const eng::Object& object,
                                 std::string_view type);

} // namespace game
