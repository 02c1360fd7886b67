#include "engine/core/Scene.h"

#include "engine/core/FieldCopier.h"
#include "engine/core/Log.h"
#include "engine/core/OutOfMemory.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scratch.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace eng {

Scene::Scene(Runtime& runtime) : _runtime(&runtime) {
    _slots.reserve(1024);
}

Scene::~Scene() {
    // Tear down without callbacks: the runtime is going away, nothing may run any more.
    _startQueue.clear();
    _updating.clear();
    _byType.clear();
    _changedWatched.clear();
    for (SceneChangeLog* log : _changeLogs)
        log->_scene = nullptr;
    _changeLogs.clear();
    _roots.clear();
    for (auto& slot : _slots)
        slot.object.reset();
}

// ---------------------------------------------------------------------------------------------
// Objects

Object& Scene::Allocate(std::string name) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    if (++slot.generation == 0) slot.generation = 1;
    slot.object = std::make_unique<Object>(*this, ObjectId{index, slot.generation}, std::move(name));
    ++_liveCount;
    return *slot.object;
}

Object* Scene::Get(ObjectId id) const {
    if (id.generation == 0 || id.index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[id.index];
    return slot.generation == id.generation ? slot.object.get() : nullptr;
}

Object& Scene::Create(std::string name, Transform* parent) {
    Object& o = CreateDetached(std::move(name));
    if (parent) {
        o.transform().SetParent(parent, false);
    } else {
        AddRoot(o.transform());
    }
    GoLive(o);
    return o;
}

Object& Scene::CreateDetached(std::string name) {
    return Allocate(std::move(name));
}

void Scene::GoLive(Object& top) {
    if (top._live) return;
    NoteChange(top, SceneChangeLog::Kind::State);
    if (!top.transform().parent()) AddRoot(top.transform());
    // Mark the whole hierarchy live first, so that lookups made from Awake see all of it.
    Scratch<Object*> ordered;
    std::vector<Object*>& order = *ordered;
    const Transform* parent = top.transform().parent();
    const bool parentActive = parent ? parent->object()._live && parent->object().activeInHierarchy() : true;
    Scratch<std::pair<Object*, bool>> pending;
    std::vector<std::pair<Object*, bool>>& stack = *pending;
    stack.emplace_back(&top, parentActive);
    while (!stack.empty()) {
        auto [o, pa] = stack.back();
        stack.pop_back();
        o->_live = true;
        o->_activeInHierarchy = pa && o->_activeSelf;
        order.push_back(o);
        const auto& ch = o->transform().children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back({&(*it)->object(), o->_activeInHierarchy});
    }
    const ObjectId topId = top.id();
    for (Object* o : order) {
        if (!Get(topId)) return; // destroyed by a callback
        if (!o->_activeInHierarchy) continue;
        for (size_t i = 0; i < o->_behaviours.size(); ++i)
            ActivateBehaviour(*o->_behaviours[i]);
    }
}

void Scene::Destroy(Object& object) {
    if (object._pendingDestroy) return;
    object._pendingDestroy = true;
    _destroyQueue.push_back(object.id());
}

void Scene::FlushDestroyed() {
    // Destruction callbacks may queue more; those go at the next frame's end.
    std::vector<ObjectId> queue;
    queue.swap(_destroyQueue);
    for (ObjectId id : queue)
        if (Object* o = Get(id)) DestroyImmediate(*o);
}

void Scene::DestroyImmediate(Object& object) {
    const ObjectId id = object.id();
    DestroyTree(object); // callbacks first, while everything still exists
    Object* o = Get(id);
    if (!o) return;
    ++_structureVersion;
    NoteStructureAbove(*o);
    if (Transform* p = o->transform().parent()) {
        // From the back: clearing a large parent child by child from its end stays linear.
        auto& siblings = p->_children;
        const auto it = std::find(siblings.rbegin(), siblings.rend(), &o->transform());
        if (it != siblings.rend()) siblings.erase(std::next(it).base());
    } else {
        RemoveRoot(o->transform());
    }
    o->transform()._parent = nullptr;
    Release(*o);
}

void Scene::DestroyTree(Object& object) {
    const ObjectId id = object.id();
    for (size_t i = 0; i < object._behaviours.size(); ++i) {
        Behaviour& b = *object._behaviours[i];
        if (b._destroyed) continue;
        if (object._live) {
            DeactivateBehaviour(b);
            if (b._awake) Guard(b, "OnDestroy", [&b] { b.OnDestroy(); });
        }
        b._destroyed = true;
        if (!Get(id)) return;
    }
    const Transform::ChildList children = object.transform().children();
    for (Transform* c : children) {
        Object& child = c->object();
        DestroyTree(child);
    }
}

void Scene::Release(Object& object) {
    // Children first; the slot table keeps their ids from resolving once freed.
    const Transform::ChildList children = object.transform().children();
    for (Transform* c : children)
        Release(c->object());
    for (auto& b : object._behaviours) {
        RemoveUpdating(*b);
        Unindex(*b);
        // A behaviour enabled after this frame's starts ran and freed before the next frame's
        // must leave the start queue too; the pass skips the emptied entry. By its place, not by
        // a search: a lawn given up as it is built frees millions of queued behaviours.
        if (b->_startSlot >= 0) {
            _startQueue[static_cast<size_t>(b->_startSlot)] = nullptr;
            b->_startSlot = -1;
        }
    }
    Transform& t = object.transform();
    if (t._queuedSlot >= 0) {
        _changedWatched[static_cast<size_t>(t._queuedSlot)] = nullptr; // skipped when taken
        t._queuedSlot = -1;
    }
    const ObjectId id = object.id();
    _slots[id.index].object.reset();
    _free.push_back(id.index);
    --_liveCount;
}

Object& Scene::templateRoot() {
    if (!_templateRoot || !Get(_templateRoot->id())) {
        Object& root = Create("templates");
        root.SetActive(false);
        _templateRoot = &root;
    }
    return *_templateRoot;
}

// ---------------------------------------------------------------------------------------------
// Activation and the behaviour lifecycle

void Scene::RefreshActive(Object& top, bool parentActive) {
    if ((parentActive && top._activeSelf) == top._activeInHierarchy) return;
    NoteChange(top, SceneChangeLog::Kind::State);
    // First the flags of the whole affected hierarchy, so that every callback below sees the
    // hierarchy as it now is (an Awake may look for active children); then the callbacks, in
    // hierarchy order. Subtrees whose state does not change are left alone.
    struct Change {
        ObjectId id;
        bool active;
    };
    std::vector<Change> changes;
    std::vector<std::pair<Object*, bool>> stack{{&top, parentActive}};
    while (!stack.empty()) {
        auto [o, pa] = stack.back();
        stack.pop_back();
        const bool active = pa && o->_activeSelf;
        if (active == o->_activeInHierarchy) continue;
        o->_activeInHierarchy = active;
        changes.push_back({o->id(), active});
        const auto& ch = o->transform().children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back({&(*it)->object(), active});
    }
    for (const Change& c : changes) {
        Object* o = Get(c.id);
        // Gone, not part of the running scene, or flipped again by a callback (which then ran
        // the callbacks of its own change).
        if (!o || !o->_live || o->_activeInHierarchy != c.active) continue;
        for (size_t i = 0; i < o->_behaviours.size(); ++i) {
            if (c.active) {
                ActivateBehaviour(*o->_behaviours[i]);
            } else {
                DeactivateBehaviour(*o->_behaviours[i]);
            }
            if (!Get(c.id) || o->_activeInHierarchy != c.active) break;
        }
    }
}

void Scene::ActivateBehaviour(Behaviour& b) {
    Object& o = b.object();
    const ObjectId id = o.id();
    if (!b._awake) {
        b._awake = true;
        Guard(b, "Awake", [&b] { b.Awake(); });
        if (!Get(id)) return;
    }
    if (b._enabled && !b._enableCalled && o._activeInHierarchy && !b._destroyed) {
        b._enableCalled = true;
        Guard(b, "OnEnable", [&b] { b.OnEnable(); });
        if (!Get(id) || !b._enableCalled) return;
        if (!b._started) {
            if (b._startSlot < 0) {
                // Its place once it is there: a push that runs out of memory leaves no place.
                _startQueue.push_back(&b);
                b._startSlot = static_cast<std::int32_t>(_startQueue.size() - 1);
            }
        } else {
            AddUpdating(b);
        }
    }
}

void Scene::DeactivateBehaviour(Behaviour& b) {
    if (!b._enableCalled) return;
    b._enableCalled = false;
    RemoveUpdating(b);
    Guard(b, "OnDisable", [&b] { b.OnDisable(); });
}

void Scene::OnBehaviourAttached(Behaviour& b) {
    Index(b);
    if (b.object()._live && b.object()._activeInHierarchy) ActivateBehaviour(b);
}

void Scene::OnBehaviourEnabledChanged(Behaviour& b) {
    NoteChange(b.object(), SceneChangeLog::Kind::State);
    if (!b.object()._live || b._destroyed) return;
    if (b._enabled && b.object()._activeInHierarchy) {
        ActivateBehaviour(b);
    } else {
        DeactivateBehaviour(b);
    }
}

void Scene::AddUpdating(Behaviour& b) {
    if (!b._updates || b._updateSlot >= 0) return;
    b._updateSlot = static_cast<std::int32_t>(_updating.size());
    _updating.push_back(&b);
}

void Scene::RemoveUpdating(Behaviour& b) {
    if (b._updateSlot < 0) return;
    _updating[static_cast<size_t>(b._updateSlot)] = nullptr; // compacted after the update pass
    b._updateSlot = -1;
}

void Scene::RunStarts() {
    // Starts may create objects that queue further starts; they run in the same pass.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Behaviour* b = _startQueue[i];
        if (!b) continue;
        _startQueue[i] = nullptr;
        b->_startSlot = -1;
        if (b->_destroyed || !b->_enableCalled || b->_started) continue;
        b->_started = true;
        const ObjectId id = b->object().id();
        Guard(*b, "Start", [b] { b->Start(); });
        if (Get(id) && b->_enableCalled && !b->_destroyed) AddUpdating(*b);
    }
    _startQueue.clear();
    ReleaseSpareRoom(_startQueue);
}

void Scene::ReleaseSpareRoom(std::vector<Behaviour*>& list) {
    // A lawn built in one frame queues millions of behaviours once; that room is not kept for
    // the rest of the game.
    constexpr size_t kKept = 1u << 16;
    if (list.capacity() > kKept && list.capacity() > 4 * list.size()) list.shrink_to_fit();
}

void Scene::RunStartsAndUpdates() {
    RunStarts();
    _inUpdate = true;
    // Behaviours that start during the pass get their first update next frame.
    const size_t n = _updating.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = _updating[i];
        if (!b) continue;
        Guard(*b, "Update", [b] { b->Update(); });
        if (!b->_updates && _updating[i] == b) RemoveUpdating(*b);
    }
    _inUpdate = false;
    // Compact, keeping the order and fixing the slots.
    size_t w = 0;
    for (size_t r = 0; r < _updating.size(); ++r) {
        Behaviour* b = _updating[r];
        if (!b) continue;
        b->_updateSlot = static_cast<std::int32_t>(w);
        _updating[w++] = b;
    }
    _updating.resize(w);
    ReleaseSpareRoom(_updating);
}

const std::string* Scene::InternName(std::string name) {
    // Names are few but objects many (a lawn's million tufts are all called the same), and the
    // names in use stay few: the pool is kept for the scene's life.
    return &*_names.insert(std::move(name)).first;
}

void Scene::ReportFailure(Behaviour& b, const char* callback, const char* what, const std::exception* e) {
    ReportSafely(callback, [&] {
        const Object* o = b._object;
        const std::string where =
            b.TypeName() + "." + callback + " on '" + (o ? o->name() : std::string("?")) + "'";
        if (e) NoteIfOutOfMemory(*e, where);
        Log::Error(where + " failed: " + what);
    });
    if (e) NoteIfOutOfMemory(*e, callback); // when even the words above found no memory
}

void Scene::AddRoot(Transform& t) {
    if (t._isRoot) return;
    t._isRoot = true;
    _roots.push_back(&t);
}

void Scene::RemoveRoot(Transform& t) {
    if (!t._isRoot) return;
    t._isRoot = false;
    std::erase(_roots, &t);
}

std::vector<Behaviour*>& Scene::ListOfType(const Behaviour& b) {
    const std::type_info& type = typeid(b);
    return *_byTypeMemo.Get(type, [&] { return &_byType[std::type_index(type)]; });
}

void Scene::Index(Behaviour& b) {
    auto& list = ListOfType(b);
    b._typeSlot = static_cast<std::int32_t>(list.size());
    list.push_back(&b);
}

void Scene::Unindex(Behaviour& b) {
    if (b._typeSlot < 0) return; // an indexed behaviour: its type has a list
    auto& list = ListOfType(b);
    const auto slot = static_cast<size_t>(b._typeSlot);
    list[slot] = list.back();
    list[slot]->_typeSlot = static_cast<std::int32_t>(slot);
    list.pop_back();
    b._typeSlot = -1;
}

// ---------------------------------------------------------------------------------------------
// Hierarchy notifications

void Scene::OnParentChanged(Transform& t) {
    if (t.parent()) {
        RemoveRoot(t);
    } else if (t.object()._live) {
        AddRoot(t);
    }
    Object& o = t.object();
    if (!o._live) return;
    const Transform* p = t.parent();
    if (p && !p->object()._live) return;
    RefreshActive(o, p ? p->object().activeInHierarchy() : true);
}

void Scene::QueueChanged(Transform& t) {
    _changedWatched.push_back(&t);
    t._queuedSlot = static_cast<std::int32_t>(_changedWatched.size() - 1);
}

void Scene::TakeChangedWatched(std::vector<Transform*>& out) {
    for (Transform* t : _changedWatched) {
        if (!t) continue; // released since it changed
        t->_queuedSlot = -1;
        out.push_back(t);
    }
    _changedWatched.clear();
    // Zero is never an epoch: a fresh transform's stamp does not count as changed.
    if (++_poseEpoch == 0) _poseEpoch = 1;
}

const Transform* Scene::MotionSource(const Transform& t) const {
    // The epoch of the changes being taken is the one before the current.
    const std::uint32_t taken = _poseEpoch == 1 ? ~std::uint32_t{0} : _poseEpoch - 1;
    for (const Transform* n = &t; n; n = n->_parent)
        if (n->_changedEpoch == taken) return n;
    return nullptr;
}

void Scene::SetWatched(Transform& t, bool watched) {
    // Changes from here on are reported; the watcher has just read the pose it starts from.
    t._watched = watched;
}

// ---------------------------------------------------------------------------------------------
// Lookups

Object* Scene::FindWithTag(std::string_view tag) const {
    for (const Slot& s : _slots)
        if (s.object && s.object->_live && s.object->_activeInHierarchy && s.object->CompareTag(tag))
            return s.object.get();
    return nullptr;
}

std::vector<Object*> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const Slot& s : _slots)
        if (s.object && s.object->_live && s.object->_activeInHierarchy && s.object->CompareTag(tag))
            out.push_back(s.object.get());
    return out;
}

Object* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Transform* r : _roots) {
        Object& o = r->object();
        if (o.name() != first || !o._live || !o._activeInHierarchy) continue;
        if (slash == std::string_view::npos) return &o;
        if (Transform* t = r->Find(path.substr(slash + 1))) return &t->object();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Copies of templates

Object& Scene::CloneTree(const Object& source, std::vector<std::pair<const Object*, Object*>>& map) {
    Object& copy = CreateDetached(source.name());
    copy._tag = source._tag;
    copy._layer = source._layer;
    copy._activeSelf = source._activeSelf;
    const Transform& st = source.transform();
    copy.transform().SetLocalPose(st.localPosition(), st.localRotation(), st.localScale());
    map.emplace_back(&source, &copy);
    for (const Transform* c : st.children()) {
        Object& child = CloneTree(c->object(), map);
        child.transform()._parent = &copy.transform();
        copy.transform()._children.push_back(&child.transform());
    }
    return copy;
}

Object& Scene::CopyHierarchy(const Object& original) {
    Scratch<std::pair<const Object*, Object*>> copies; // each original and its copy
    std::vector<std::pair<const Object*, Object*>>& map = *copies;
    Object& root = CloneTree(original, map);
    // Behaviours after all objects exist, so references inside the hierarchy can be remapped.
    std::unordered_map<const Object*, Object*> index;
    if (map.size() > 8) index.insert(map.begin(), map.end());
    auto remap = [&map, &index](const Object* o) -> Object* {
        if (!index.empty()) {
            auto it = index.find(o);
            return it == index.end() ? nullptr : it->second;
        }
        for (const auto& [from, to] : map)
            if (from == o) return to;
        return nullptr;
    };
    const TypeRegistry& types = _runtime->types();
    try {
        for (const auto& [from, to] : map) {
            to->_behaviours.reserve(from->_behaviours.size());
            for (const auto& b : from->_behaviours) {
                std::unique_ptr<Behaviour> clone = types.CreateLike(*b);
                clone->_enabled = b->_enabled;
                clone->_object = to;
                to->_behaviours.push_back(std::move(clone));
                Index(*to->_behaviours.back());
            }
        }
        for (const auto& [from, to] : map)
            for (size_t i = 0; i < from->_behaviours.size(); ++i)
                CopyFields(*from->_behaviours[i], *to->_behaviours[i], remap);
    } catch (...) {
        DestroyImmediate(root); // nothing half-built stays behind
        throw;
    }
    return root;
}

Object& Scene::InstantiateDetached(const Object& original) {
    return CopyHierarchy(original);
}

Object& Scene::Instantiate(const Object& original, Transform* parent) {
    Object& root = CopyHierarchy(original);
    if (parent) {
        root.transform()._parent = parent;
        parent->_children.push_back(&root.transform());
        ++_structureVersion;
        NoteChange(parent->object(), SceneChangeLog::Kind::Structure);
        root.transform().Changed();
    }
    if (!parent || parent->object()._live) GoLive(root);
    return root;
}

Object& Scene::Instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                           Transform* parent) {
    Object& o = Instantiate(original, parent);
    o.transform().SetPosition(position);
    o.transform().SetRotation(rotation);
    return o;
}

} // namespace eng
