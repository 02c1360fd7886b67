/*
 * Keeps each pose as local values and derives the world matrix on demand. A setter stores its
 * values and calls Changed, which tells the scene and marks this node and its descendants stale;
 * World later recomposes the matrix through the parents. World rotation and scale come from a walk
 * up the parent chain, not from the cached matrix. SetParent updates the links, the scene's
 * records and the local values together.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace eng {

// Invariant: a dirty transform has only dirty descendants, so marking can stop at a dirty node.
// Watched descendants of a dirty node are already queued, since whoever drains the queue reads
// their world matrices, which cleans the chain above them.
void Transform::MarkDirty() {
    // Comes before the early return, so that a watched transform that is already dirty but not
    // queued still gets in.
    if (_watched && _queuedSlot < 0) object().scene().QueueChanged(*this);
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children)
        c->MarkDirty();
}

void Transform::Changed() {
    Scene& scene = object().scene();
    scene.NoteChange(object(), SceneChangeLog::Kind::State);
    _changedEpoch = scene._poseEpoch;
    _dirty = false; // force the walk: the local values changed even if the cache was stale
    MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    Changed();
}

void Transform::SetLocalRotation(const Quat& q) {
    _localRotation = glm::normalize(q);
    Changed();
}

void Transform::SetLocalScale(const Vec3& s) {
    _localScale = s;
    Changed();
}

void Transform::SetLocalPose(const Vec3& p, const Quat& q, const Vec3& s) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    _localScale = s;
    Changed();
}

const Affine& Transform::World() const {
    if (_dirty) {
        const Mat4 local = ComposeTRS(_localPosition, _localRotation, _localScale);
        // Asking the parent first cleans any dirty ancestors before this node, which keeps the
        // invariant stated above MarkDirty.
        _world = ToAffine(_parent ? _parent->localToWorldMatrix() * local : local);
        _dirty = false;
    }
    return _world;
}

Mat4 Transform::localToWorldMatrix() const {
    return ToMat4(World());
}

Vec3 Transform::position() const {
    return World()[3];
}

Quat Transform::rotation() const {
    Quat q = _localRotation;
    // Each ancestor multiplies from the left, so the child's own turn is applied first.
    for (const Transform* p = _parent; p; p = p->_parent)
        q = p->_localRotation * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent)
        s *= p->_localScale;
    return s;
}

void Transform::SetPosition(const Vec3& worldPosition) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const Quat& worldRotation) {
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * worldRotation : worldRotation);
}

Transform& Transform::GetChild(size_t index) const {
    if (index >= _children.size())
        throw std::out_of_range("child index " + std::to_string(index) + " of '" + object().name() + "' (" +
                                std::to_string(_children.size()) + " children)");
    return *_children[index];
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == _parent) return;
    // The walk starts at the new parent itself, so passing this transform is refused too. Nothing
    // has been changed yet when it throws.
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this)
            throw std::invalid_argument("parent: '" + object().name() + "' cannot become its own descendant");
    // Read while the old parent is still linked, since all three depend on the parent chain.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    Transform* old = _parent;
    if (old) {
        erase(old->_children, this);
        object().scene().NoteChange(old->object(), SceneChangeLog::Kind::Structure);
    }
    ++object().scene()._structureVersion;
    if (parent) object().scene().NoteChange(parent->object(), SceneChangeLog::Kind::Structure);
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    if (keepWorldPose) {
        if (parent) {
            _localPosition = parent->InverseTransformPoint(worldPos);
            _localRotation = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
            const Vec3 ps = parent->lossyScale();
            // Worked out per axis: a world scale of 6 under a parent scale of 2 gives 3. A parent
            // axis of 0 gives 0 instead of a division by zero.
            _localScale = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                               ps.z != 0 ? worldScale.z / ps.z : 0.0f);
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    // Needed even when the local values stay, because the new parent alone makes the cached world
    // matrices stale.
    Changed();
    object().scene().OnParentChanged(*this);
}

size_t Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    const auto& s = _parent->_children;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Takes one name per round: "arm/hand" looks for "arm" among the children, then for "hand" below
// it. Empty parts are skipped, so "arm//hand" finds the same node and an empty path returns this
// transform. Among siblings of one name only the first is followed, with no second try.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : node->_children)
            if (c->object().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

// The walk starts at this transform, so it counts as a child of itself; indirect ancestors count
// as well.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

} // namespace eng
