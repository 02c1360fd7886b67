// The scene: owns every object (in a generation-checked slot table), runs the behaviours'
// lifecycle, copies templates, and answers the lookups that behaviours make (by tag, by type).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneChangeLog.h"
#include "engine/core/TypeMemo.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class Runtime;
class TypeRegistry;

class Scene {
public:
    explicit Scene(Runtime& runtime);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Runtime& runtime() const { return *_runtime; }

    // ---- Objects ----
    /// Creates an active object (under `parent`, keeping local values; top level when null).
    Object& Create(std::string name, Transform* parent = nullptr);
    /// The object with `id`, or nullptr when it was destroyed.
    Object* Get(ObjectId id) const;
    /// Destroys the object and everything below it at once.
    void DestroyImmediate(Object& object);
    /// Destroys the object and everything below it at the end of the frame; until then they
    /// stay where they are and still count as children.
    void Destroy(Object& object);
    /// Runs the destructions queued with `Destroy` (the frame's end-of-frame step).
    void FlushDestroyed();
    /// Number of live objects, templates included.
    size_t objectCount() const { return _liveCount; }
    const std::vector<Transform*>& roots() const { return _roots; }

    // ---- Templates ----
    /// Copies `original` with its whole hierarchy and behaviours: references inside the copied
    /// hierarchy point to the copies, references outside are kept. With a parent the copy keeps
    /// the original's local values relative to it.
    Object& Instantiate(const Object& original, Transform* parent = nullptr);
    /// Copies and then places the copy at a world position and rotation.
    Object& Instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
    /// A copy that is not yet part of the running scene (for loaders): nothing wakes until
    /// `GoLive` is called on its top or on an ancestor.
    Object& InstantiateDetached(const Object& original);
    /// The inactive holder of loaded templates: objects below it are never woken or updated.
    Object& templateRoot();

    // ---- Lookups in the running scene (active objects only) ----
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    /// Finds a top-level object by name, or a descendant by a path "Root/Child/…".
    Object* Find(std::string_view path) const;
    /// Advanced whenever an object joins or leaves a hierarchy, changes its parent or gains a
    /// behaviour (not when one is switched on or off): a list of what lies below an object stays
    /// good while this stays the same.
    std::uint64_t structureVersion() const { return _structureVersion; }

    template <typename T> T* FindObjectOfType() const;
    template <typename T> std::vector<T*> FindObjectsOfType() const;

    // ---- Building in stages (loaders) ----
    /// Creates an object that is not yet part of the running scene: nothing is woken until
    /// `GoLive` is called on its top.
    Object& CreateDetached(std::string name);
    /// Wakes a detached hierarchy built with `CreateDetached` (its top must have been placed).
    void GoLive(Object& top);

    // ---- Frame stages ----
    /// Runs Start for every behaviour waiting for it, then Update for every updating behaviour.
    void RunStartsAndUpdates();
    /// Runs `Start` of behaviours waiting for it (also done at the beginning of the update stage).
    void RunStarts();
    size_t updatingCount() const { return _updating.size(); }

    /// Transforms marked as watched whose world pose changed since the last call (each once).
    void TakeChangedWatched(std::vector<Transform*>& out);
    /// Starts or stops reporting world pose changes of `t` through `TakeChangedWatched` (changes
    /// made after the call; the caller reads the pose it starts from).
    void SetWatched(Transform& t, bool watched);
    /// The nearest transform at or above `t` whose local values changed since the last
    /// `TakeChangedWatched`, or nullptr when none did. Watched transforms reporting the same one
    /// were carried together: their poses relative to each other did not change.
    const Transform* MotionSource(const Transform& t) const;

    /// Calls `fn` for `b`, catching and logging whatever it throws (the failure boundary).
    template <typename F> void Guard(Behaviour& b, const char* callback, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportFailure(b, callback, e.what(), &e);
        } catch (...) {
            ReportFailure(b, callback, "unknown exception", nullptr);
        }
    }

private:
    friend class Object;
    friend class Transform;
    friend class Behaviour;
    friend class SceneChangeLog;

    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 0;
    };

    static void ReportFailure(Behaviour& b, const char* callback, const char* what, const std::exception* e);
    // The one copy of `name` that objects of this scene point to.
    const std::string* InternName(std::string name);
    void AddRoot(Transform& t);
    void RemoveRoot(Transform& t);
    Object& Allocate(std::string name);
    void Release(Object& object);
    void DestroyTree(Object& object);
    void RefreshActive(Object& object, bool parentActive);
    void ActivateBehaviour(Behaviour& b);
    void DeactivateBehaviour(Behaviour& b);
    void OnBehaviourAttached(Behaviour& b);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void AddUpdating(Behaviour& b);
    void RemoveUpdating(Behaviour& b);
    static void ReleaseSpareRoom(std::vector<Behaviour*>& list);
    void OnParentChanged(Transform& t);
    void QueueChanged(Transform& t);
    /// Tells every change log that `o` changed (see SceneChangeLog).
    void NoteChange(const Object& o, SceneChangeLog::Kind kind) {
        for (SceneChangeLog* log : _changeLogs)
            log->Note(o.id(), kind);
    }
    void NoteStructureAbove(const Object& o) {
        if (const Transform* p = o.transform().parent())
            NoteChange(p->object(), SceneChangeLog::Kind::Structure);
    }
    std::vector<Behaviour*>& ListOfType(const Behaviour& b);
    void Index(Behaviour& b);
    void Unindex(Behaviour& b);
    Object& CloneTree(const Object& source, std::vector<std::pair<const Object*, Object*>>& map);
    Object& CopyHierarchy(const Object& original);

    Runtime* _runtime;
    std::unordered_set<std::string> _names; ///< object names; declared first, so it goes last
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    size_t _liveCount = 0;
    std::vector<Transform*> _roots;
    std::vector<ObjectId> _destroyQueue;
    std::vector<Behaviour*> _startQueue;
    std::vector<Behaviour*> _updating;
    std::vector<Transform*> _changedWatched;
    std::vector<SceneChangeLog*> _changeLogs;
    std::unordered_map<std::type_index, std::vector<Behaviour*>> _byType;
    TypeMemo<std::vector<Behaviour*>*> _byTypeMemo; ///< lists are nodes of `_byType`: they stay put
    template <typename T> const std::vector<const std::vector<Behaviour*>*>& ListsOf() const;
    struct TypeQuery {
        size_t typeCount = static_cast<size_t>(-1);      ///< size of `_byType` when filled
        std::unordered_map<std::type_index, bool> known; ///< whether each indexed type is a T
        std::vector<const std::vector<Behaviour*>*> lists;
    };
    mutable std::unordered_map<std::type_index, TypeQuery> _queryCache;
    Object* _templateRoot = nullptr;
    bool _inUpdate = false;
    std::uint32_t _poseEpoch = 1; ///< advanced by each TakeChangedWatched
    std::uint64_t _structureVersion = 0;
};

template <typename T> const std::vector<const std::vector<Behaviour*>*>& Scene::ListsOf() const {
    // Which indexed types are (or derive from) T is known once a type has had one instance; the
    // lists are gathered again only while some type is still unknown or a new one appeared.
    auto& entry = _queryCache[std::type_index(typeid(T))];
    if (entry.typeCount != _byType.size() || entry.known.size() != _byType.size()) {
        entry.lists.clear();
        for (const auto& [type, list] : _byType) {
            auto known = entry.known.find(type);
            if (known == entry.known.end()) {
                if (list.empty()) continue; // cannot tell yet
                known = entry.known.emplace(type, dynamic_cast<T*>(list.front()) != nullptr).first;
            }
            if (known->second) entry.lists.push_back(&list);
        }
        entry.typeCount = _byType.size();
    }
    return entry.lists;
}

template <typename T> T* Scene::FindObjectOfType() const {
    for (const auto* list : ListsOf<T>())
        for (Behaviour* b : *list)
            if (b->object()._live && b->object().activeInHierarchy()) return dynamic_cast<T*>(b);
    return nullptr;
}

template <typename T> std::vector<T*> Scene::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto* list : ListsOf<T>())
        for (Behaviour* b : *list)
            if (b->object()._live && b->object().activeInHierarchy()) out.push_back(dynamic_cast<T*>(b));
    return out;
}

} // namespace eng
