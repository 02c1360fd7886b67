// The pose of a scene object: local position, rotation and scale relative to its parent, the
// world pose derived from them (cached, recomputed when an ancestor changes), and the hierarchy.
#pragma once

#include "engine/core/SmallVector.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <string_view>

namespace eng {

class Object;

class Transform {
public:
    using ChildList = SmallVector<Transform*>;

    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform belongs to (every transform is the first member of its object).
    Object& object() const;

    // ---- Local pose ----
    const Vec3& localPosition() const { return _localPosition; }
    const Quat& localRotation() const { return _localRotation; }
    const Vec3& localScale() const { return _localScale; }
    /// Local rotation as Euler angles in degrees.
    Vec3 localEulerAngles() const { return EulerFromQuat(_localRotation); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    void SetLocalScale(const Vec3& s);
    /// Sets all three at once (one change notification).
    void SetLocalPose(const Vec3& p, const Quat& q, const Vec3& s);

    // ---- World pose ----
    Vec3 position() const;
    Quat rotation() const;
    /// World scale as the product of the local scales up the hierarchy.
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetPosition(const Vec3& worldPosition);
    void SetRotation(const Quat& worldRotation);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& local) const { return eng::TransformPoint(localToWorldMatrix(), local); }
    Vec3 InverseTransformPoint(const Vec3& world) const {
        // World matrices are affine: undoing the translation and the 3 × 3 part is enough.
        const Mat4& m = localToWorldMatrix();
        return glm::inverse(glm::mat3(m)) * (world - Vec3(m[3]));
    }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    /// Moves along the object's own axes (`local` in its local frame, unscaled).
    void Translate(const Vec3& local) { SetPosition(position() + rotation() * local); }
    /// Turns about the object's own axis `axis` by `degrees`.
    void Rotate(const Vec3& axis, float degrees) {
        SetLocalRotation(glm::normalize(_localRotation * QuatAngleAxis(degrees, axis)));
    }

    // ---- Hierarchy ----
    Transform* parent() const { return _parent; }
    const ChildList& children() const { return _children; }
    size_t childCount() const { return _children.size(); }
    /// Child `index`; throws std::out_of_range when there is none.
    Transform& GetChild(size_t index) const;
    /// Changes the parent (nullptr: top level). With `keepWorldPose` the world pose stays and the
    /// local values change; otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    /// Position among the parent's children.
    size_t GetSiblingIndex() const;
    /// Finds a descendant by a path of names separated by "/"; nullptr when there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class Object;
    friend class Scene;
    Transform() = default;
    void MarkDirty();
    void Changed();
    // The world matrix, brought up to date first.
    const Affine& World() const;

    Transform* _parent = nullptr;
    ChildList _children;
    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};
    mutable Affine _world{1.0f};     ///< world matrices are affine: the last row is not kept
    std::int32_t _queuedSlot = -1;   ///< where it is in the scene's list of changed watched ones; -1: not
    std::uint32_t _changedEpoch = 0; ///< the scene's pose epoch when the local values last changed
    // The flags last, so that the bytes after them are one stretch of padding the owning object
    // fills with its own flags.
    mutable bool _dirty = true;
    bool _watched = false; ///< someone (physics) wants to hear when the world pose changes
    bool _isRoot = false;  ///< listed among the scene's top-level transforms
};

} // namespace eng
