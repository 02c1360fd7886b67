#include "engine/core/SceneChangeLog.h"

#include "engine/core/Scene.h"

#include <algorithm>

namespace eng {

SceneChangeLog::SceneChangeLog(Scene& scene) : _scene(&scene) {
    _scene->_changeLogs.push_back(this);
}

SceneChangeLog::~SceneChangeLog() {
    if (_scene) std::erase(_scene->_changeLogs, this);
}

bool SceneChangeLog::Take(std::vector<Entry>& out) {
    out.clear();
    out.swap(_entries);
    const bool complete = !_overflowed;
    _overflowed = false;
    return complete;
}

void SceneChangeLog::Note(ObjectId id, Kind kind) {
    if (_overflowed) return;
    if (_entries.size() >= kMaxEntries) {
        _overflowed = true;
        _entries.clear();
        return;
    }
    // Moving objects note each change of a frame; the same one twice in a row is kept once.
    if (!_entries.empty() && _entries.back().id == id && _entries.back().kind == kind) return;
    _entries.push_back({id, kind});
}

} // namespace eng
