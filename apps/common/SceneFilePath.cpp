/*
 * Finds where a running object is written in its scene file. The object's ancestors are listed
 * from the top, and each name is matched among the entries of the current list, which gives a path
 * of member names and indexes. SceneComponentPath extends that path to a behaviour's entry.
 * Anything not found, or not unique by name, throws instead of guessing, since the path may be
 * used to change the file.
 */
#include "apps/common/SceneFilePath.h"

#include "engine/core/Transform.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace game {

namespace {

std::vector<const eng::Object*> Lineage(const eng::Object& object) {
    std::vector<const eng::Object*> up;
    // Climbs from the object to its root and inserts at the front, so the result runs from the
    // root down to the object itself.
    for (const eng::Transform* t = &object.transform(); t; t = t->parent())
        up.insert(up.begin(), &t->object());
    return up;
}

} // namespace

const nlohmann::json& SceneEntry(const nlohmann::json& scene, const eng::JsonPath& path) {
    const nlohmann::json* j = &scene;
    for (const eng::JsonStep& step : path)
        j = std::holds_alternative<std::string>(step) ? &j->at(std::get<std::string>(step))
                                                      : &j->at(std::get<std::size_t>(step));
    return *j;
}

std::string ScenePathOf(const eng::Object& object) {
    std::string path;
    for (const eng::Object* o : Lineage(object))
        path += (path.empty() ? "" : "/") + o->name();
    return path;
}

eng::JsonPath SceneObjectPath(const nlohmann::json& scene, const eng::Object& object) {
    const std::string where = ScenePathOf(object);
    eng::JsonPath path{std::string("objects")};
    // The member is tested first because operator[] on a const JSON object requires the key to
    // exist.
    const nlohmann::json* list = scene.is_object() && scene.contains("objects") ? &scene["objects"] : nullptr;
    for (const eng::Object* o : Lineage(object)) {
        if (!list || !list->is_array())
            throw std::invalid_argument(where + ": not in the scene file (its parent there lists no children"
                                                " of its own; made at run time or from a template)");
        // The list's size stands for "no match yet". The loop runs on after a match, so a second
        // entry of the same name is noticed.
        std::size_t found = list->size();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            if (!entry.is_object() || entry.value("name", std::string()) != o->name()) continue;
            if (found != list->size())
                throw std::invalid_argument(where + ": the scene file holds two objects named '" + o->name() +
                                            "' there, so which one is meant cannot be told");
            found = i;
        }
        if (found == list->size())
            throw std::invalid_argument(where +
                                        ": not in the scene file (made at run time or from a template)");
        path.emplace_back(found);
        const nlohmann::json& entry = (*list)[found];
        // A null list is no error yet: it matters only if another descendant is still to be found.
        list = entry.contains("children") ? &entry["children"] : nullptr;
        // Only ancestors get the "children" step, so the path ends at the object's own index: a
        // root at 0 with the object as its third child gives "objects", 0, "children", 2.
        if (o != &object) path.emplace_back(std::string("children"));
    }
    return path;
}

eng::JsonPath SceneComponentPath(const nlohmann::json& scene, const eng::Object& object,
                                 std::string_view type) {
    eng::JsonPath path = SceneObjectPath(scene, object);
    const nlohmann::json& entry = SceneEntry(scene, path);
    if (entry.contains("components") && entry["components"].is_array()) {
        const nlohmann::json& components = entry["components"];
        // The first entry of the type wins when the object has several.
        for (std::size_t k = 0; k < components.size(); ++k)
            if (components[k].is_object() && components[k].value("type", std::string()) == type) {
                path.emplace_back(std::string("components"));
                path.emplace_back(k);
                return path;
            }
    }
    throw std::invalid_argument(ScenePathOf(object) + ": its entry in the scene file has no " +
                                std::string(type));
}

} // namespace game
