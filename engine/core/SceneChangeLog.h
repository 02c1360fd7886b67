// A reader's list of the objects whose drawing may have changed since it last took the list:
// their pose (their own local values; what lies below them moves with them), their active flag,
// their layer, a behaviour switched on or off, or their structure (a child made, destroyed or
// moved in or out, a behaviour added). The scene writes to every log made on it; a reader that
// keeps what it drew reads its log once a frame and looks again only at what is listed.
#pragma once

#include "engine/core/ObjectId.h"

#include <cstdint>
#include <vector>

namespace eng {

class Scene;

class SceneChangeLog {
public:
    enum class Kind : std::uint8_t {
        State,     ///< pose, active flag, layer or a behaviour's enabled flag: at the object and below
        Structure, ///< a child or a behaviour came or went: below the object
    };
    struct Entry {
        ObjectId id;
        Kind kind = Kind::State;
    };

    /// Past this many entries between two `Take`s the log stops listing and says so instead.
    static constexpr size_t kMaxEntries = 1u << 16;

    explicit SceneChangeLog(Scene& scene);
    ~SceneChangeLog();
    SceneChangeLog(const SceneChangeLog&) = delete;
    SceneChangeLog& operator=(const SceneChangeLog&) = delete;

    /// The scene it listens to; nullptr once that scene is gone.
    Scene* scene() const { return _scene; }
    /// Moves the entries into `out` (cleared first). False when the log ran over since the last
    /// call: then anything may have changed.
    bool Take(std::vector<Entry>& out);

private:
    friend class Scene;
    void Note(ObjectId id, Kind kind);

    Scene* _scene;
    std::vector<Entry> _entries;
    bool _overflowed = false;
};

} // namespace eng
