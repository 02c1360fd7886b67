/*
 * Interns names in one table behind a mutex: the map leads from name to id, the deque from id to
 * name. An id is the name's place in the deque plus one, so entries must never be removed or
 * reordered.
 */
#include "engine/render/ShaderProperty.h"

#include <deque>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace eng {
namespace {

// Together with std::equal_to<>, is_transparent lets find take a string_view without building a
// string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// One table for the whole process: ids must agree between every material and renderer.
struct PropertyTable {
    std::mutex mutex;
    std::deque<std::string> names; // deque: references handed out by PropertyName stay valid
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
};

PropertyTable& Table() {
    static PropertyTable table;
    return table;
}

} // namespace

int PropertyToId(std::string_view name) {
    if (name.empty()) throw std::invalid_argument("name: a shader property needs a name");
    PropertyTable& t = Table();
    // Held across lookup and insertion, so two threads cannot both add the same new name.
    std::lock_guard lock(t.mutex);
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    t.names.emplace_back(name);
    const int id = static_cast<int>(t.names.size());
    t.ids.emplace(t.names.back(), id);
    return id;
}

const std::string& PropertyName(int id) {
    PropertyTable& t = Table();
    std::lock_guard lock(t.mutex);
    if (id < 1 || static_cast<size_t>(id) > t.names.size())
        throw std::out_of_range("id: no shader property has id " + std::to_string(id));
    return t.names[static_cast<size_t>(id) - 1];
}

} // namespace eng
