/*
 * Gathers a scene's follow rigs and steps them one by one, each call wrapped in the scene's
 * `Guard`.
 */
#include "engine/camera/CameraRigSystem.h"

#include "engine/camera/FollowRig.h"
#include "engine/core/Runtime.h"

namespace eng {

void CameraRigSystem::Install(Runtime& runtime) {
    // The scene and the frame time are read anew at each run; the runtime is held by reference.
    runtime.SetStage(FrameStage::CameraRig, [&runtime] { Run(runtime.scene(), runtime.time().deltaTime); });
}

void CameraRigSystem::Run(Scene& scene, float deltaTime) {
    // References, because an extension may destroy another rig's object at once.
    std::vector<Ref<FollowRig>> rigs;
    for (FollowRig* rig : scene.FindObjectsOfType<FollowRig>())
        rigs.emplace_back(rig);
    for (const Ref<FollowRig>& ref : rigs) {
        FollowRig* rig = ref.Get();
        // Tested just before its step, since an earlier rig may have destroyed or disabled this
        // one.
        if (!rig || !rig->isActiveAndEnabled()) continue;
        scene.Guard(*rig, "Step", [rig, deltaTime] { rig->Step(deltaTime); });
    }
}

} // namespace eng
