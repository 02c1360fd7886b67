/*
 * Turns a followed object's pose into a camera pose once per step, through position, rotation,
 * shake and final adjustment. One CameraState passes through all stages and the extensions in
 * turn, and is written to the driven object only if it is still finite at the end. The pose left
 * after the aim stage is kept as the starting point of the next step's smoothing, so shake never
 * feeds back into it. Until such a pose exists, or after Snap, a step goes straight to its goal.
 */
#include "engine/camera/FollowRig.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

namespace {
constexpr float kDefaultFov = 60.0f;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Fraction of the remaining way covered this frame by a smoothing with time constant `damping`;
// independent of the frame rate.
float Follow(float damping, float deltaTime) {
    // Written as a negated comparison so that NaN, like zero or a negative time constant, gives 1:
    // the goal is reached at once.
    if (!(damping > 0.0f) || !std::isfinite(damping)) return 1.0f;
    if (!(deltaTime > 0.0f)) return 0.0f;
    // With damping 0.5 and a step of 0.5 s this is 1 - e^-1, about 0.63. Two steps of 0.25 s leave
    // e^-0.5 * e^-0.5 of the way, the same remainder.
    return 1.0f - Exp(-deltaTime / damping);
}

// A smooth, repeatable shake: a few unrelated sines per axis, in [-1, 1].
Vec3 Shake(double t, float frequency) {
    const double w = 2.0 * 3.14159265358979323846 * static_cast<double>(frequency) * t;
    // The weights 0.6 and 0.4 add up to 1, which bounds the sum to [-1, 1]; the differing factors
    // and phases keep the three axes from moving in step.
    auto axis = [w](double a, double b) {
        return static_cast<float>(0.6 * Sin(w * a + b) + 0.4 * Sin(w * a * 2.37 + b * 3.1));
    };
    return Vec3(axis(1.0, 0.0), axis(1.13, 1.7), axis(0.87, 4.1));
}
} // namespace

void FollowRig::Fields(FieldVisitor& v) {
    Field(v, "target", target);
    Field(v, "cameraObject", cameraObject);
    Field(v, "offset", offset);
    Field(v, "offsetSpace", offsetSpace);
    Field(v, "aimMode", aimMode);
    Field(v, "lookAtOffset", lookAtOffset);
    Field(v, "fixedEulerAngles", fixedEulerAngles);
    Field(v, "positionDamping", positionDamping);
    Field(v, "rotationDamping", rotationDamping);
    Field(v, "fieldOfView", fieldOfView);
    Field(v, "noiseAmplitude", noiseAmplitude);
    Field(v, "noiseFrequency", noiseFrequency);
}

void FollowRig::Start() {
    RefreshExtensions();
}

int FollowRig::SnapRigsFollowing(const Object& target) {
    int snapped = 0;
    for (FollowRig* rig : target.scene().FindObjectsOfType<FollowRig>())
        if (rig->target.Get() == &target) {
            rig->Snap();
            ++snapped;
        }
    return snapped;
}

Transform* FollowRig::drivenTransform() const {
    // A null id means no camera object was named. A named one that no longer exists gives nullptr
    // instead, so Step does nothing rather than moving the rig's own object.
    if (cameraObject.id().IsNull()) return &object().transform();
    Object* o = cameraObject.Get();
    return o ? &o->transform() : nullptr;
}

void FollowRig::AddExtension(RigExtension& extension) {
    // Collecting first puts the extensions of the rig's own object ahead of this one and lets the
    // duplicate check below see them.
    if (!_extensionsCollected) RefreshExtensions();
    for (const Entry& e : _extensions)
        if (e.extension == &extension) return;
    Entry entry;
    entry.extension = &extension;
    entry.behaviour = dynamic_cast<Behaviour*>(&extension);
    if (entry.behaviour) entry.owner = ObjectRef(&entry.behaviour->object());
    _extensions.push_back(entry);
}

void FollowRig::RemoveExtension(RigExtension& extension) {
    std::erase_if(_extensions, [&extension](const Entry& e) { return e.extension == &extension; });
}

void FollowRig::RefreshExtensions() {
    // Entries added through AddExtension are set aside, since only the found ones can be rebuilt
    // from the object's behaviours. They return afterwards in their old order, unless the scan has
    // now found the same extension.
    std::vector<Entry> registered;
    for (const Entry& e : _extensions)
        if (!e.found) registered.push_back(e);
    _extensions.clear();
    for (const auto& b : object().behaviours()) {
        auto* ext = dynamic_cast<RigExtension*>(b.get());
        if (!ext) continue;
        Entry entry;
        entry.extension = ext;
        entry.behaviour = b.get();
        entry.owner = ObjectRef(&object());
        entry.found = true;
        _extensions.push_back(entry);
    }
    for (const Entry& e : registered)
        if (std::none_of(_extensions.begin(), _extensions.end(),
                         [&e](const Entry& f) { return f.extension == e.extension; }))
            _extensions.push_back(e);
    _extensionsCollected = true;
}

void FollowRig::RunExtensions(RigStage stage, CameraState& state, float deltaTime) {
    // A copy, so an extension may add or remove extensions while it is called.
    const std::vector<Entry> entries = _extensions;
    for (const Entry& e : entries) {
        if (e.behaviour) {
            // The owner is tested before the behaviour pointer is used, because that pointer does
            // not tell when its object has been destroyed.
            if (!e.owner) {
                RemoveExtension(*e.extension);
                continue;
            }
            if (!e.behaviour->isActiveAndEnabled()) continue;
        }
        // An extension that is no behaviour has nothing of its own to report a failure against, so
        // the rig stands in for it.
        Behaviour& blamed = e.behaviour ? *e.behaviour : static_cast<Behaviour&>(*this);
        RigExtension* ext = e.extension;
        scene().Guard(blamed, "PostStage", [&] { ext->PostStage(*this, stage, state, deltaTime); });
    }
}

float FollowRig::StartFov(Transform& camera) const {
    if (fieldOfView > 0.0f && fieldOfView < 180.0f) return fieldOfView;
    if (const Camera* c = camera.object().GetComponent<Camera>()) return c->fieldOfView();
    return kDefaultFov;
}

void FollowRig::Step(float deltaTime) {
    Transform* driven = drivenTransform();
    if (!driven) return;
    if (!_extensionsCollected) RefreshExtensions();
    // Kept as an id because extensions run before the pose is written and may destroy the object;
    // the pointer is not used after them.
    const ObjectId drivenId = driven->object().id();

    const bool snap = !_hasPrevious;
    const Vec3 previousPosition = snap ? driven->position() : _previousPosition;
    const Quat previousRotation = snap ? driven->rotation() : _previousRotation;
    Object* followed = target.Get();

    CameraState s;
    s.position = previousPosition;
    s.rotation = previousRotation;
    s.fov = StartFov(*driven);

    // Body
    if (followed) {
        const Transform& t = followed->transform();
        const Vec3 goal =
            t.position() + (offsetSpace == RigOffsetSpace::Target ? t.rotation() * offset : offset);
        // From x = 0 towards a goal at x = 10, a fraction of 0.63 puts the camera at 6.3 this
        // step.
        const float k = snap ? 1.0f : Follow(positionDamping, deltaTime);
        s.position = previousPosition + (goal - previousPosition) * k;
    }
    RunExtensions(RigStage::Body, s, deltaTime);

    // Aim
    Quat goalRotation = s.rotation;
    if (aimMode == RigAimMode::Fixed) {
        goalRotation = QuatFromEuler(fixedEulerAngles);
    } else if ((followed = target.Get()) != nullptr) {
        const Vec3 toTarget = followed->transform().position() + lookAtOffset - s.position;
        // Straight above or on the target there is no sensible look direction; keep the last one.
        if (glm::length2(toTarget) > 1e-12f) goalRotation = QuatLookRotation(toTarget);
    }
    const float kr = snap ? 1.0f : Follow(rotationDamping, deltaTime);
    s.rotation = kr >= 1.0f ? goalRotation : Slerp(s.rotation, goalRotation, kr);
    RunExtensions(RigStage::Aim, s, deltaTime);

    // The damping remembers the pose before shake and final adjustments.
    if (Finite(s.position) && Finite(s.rotation) && glm::length2(s.rotation) > 0.0f) {
        _previousPosition = s.position;
        _previousRotation = glm::normalize(s.rotation);
        _hasPrevious = true;
    }

    // Noise
    if (noiseAmplitude > 0.0f && std::isfinite(noiseAmplitude) && std::isfinite(noiseFrequency))
        s.position += s.rotation * (Shake(time().time, noiseFrequency) * noiseAmplitude);
    RunExtensions(RigStage::Noise, s, deltaTime);

    // Finalize
    RunExtensions(RigStage::Finalize, s, deltaTime);

    // An extension may have destroyed the camera object meanwhile.
    Object* drivenObject = scene().Get(drivenId);
    if (!drivenObject) return;
    // Checked again because the noise and finalize extensions may have changed the state since the
    // damped pose was stored.
    if (!Finite(s.position) || !Finite(s.rotation) || !(glm::length2(s.rotation) > 0.0f)) {
        Log::Error("FollowRig on '" + object().name() +
                   "' computed an invalid camera pose; the camera stays put");
        return;
    }
    s.rotation = glm::normalize(s.rotation);
    drivenObject->transform().SetPosition(s.position);
    drivenObject->transform().SetRotation(s.rotation);
    if (Camera* c = drivenObject->GetComponent<Camera>();
        c && !c->orthographic() && s.fov != c->fieldOfView()) {
        if (s.fov > 0.0f && s.fov < 180.0f)
            c->SetFieldOfView(s.fov);
        else
            Log::Error("FollowRig on '" + object().name() + "' computed a field of view of " +
                       std::to_string(s.fov) + "; the camera keeps its own");
    }
    // Reached only when a pose was placed; a step that returned early leaves the earlier state
    // readable.
    _state = s;
}

} // namespace eng
