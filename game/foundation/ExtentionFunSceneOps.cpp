// The scene and camera helpers of ExtentionFun: the interface camera, conversions between the
// interface and the world, walks up and down the hierarchy, clip lengths, arrival of an agent.
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Runtime.h"
#include "game/foundation/ExtentionFun.h"
#include "game/foundation/MonoPool.h"

namespace game {

namespace {

constexpr std::string_view kUICameraTag = "UICamera";

// The interface camera last found, kept by the runtime whose scene holds it.
struct UICameraCache {
    eng::Ref<eng::Camera> camera;
};

// Turns the nullptr of `UICamera` into an exception, so the conversions below can use the result
// without a check of their own.
eng::Camera& RequireUICamera() {
    eng::Camera* cam = ExtentionFun::UICamera();
    if (!cam) throw std::runtime_error("UICamera: no active object tagged \"UICamera\" with a camera");
    return *cam;
}

} // namespace

eng::Camera* ExtentionFun::UICamera() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (!runtime) return nullptr;
    UICameraCache& cache = runtime->Owned<UICameraCache>();
    if (cache.camera) return cache.camera.Get();
    eng::Camera* found = eng::CameraRegistry::FindWithTag(runtime->scene(), kUICameraTag);
    if (found) cache.camera = eng::Ref<eng::Camera>(found);
    return found;
}

eng::Vec3 ExtentionFun::GetUI2WorldPosition(const eng::Vec3& UIPos, const eng::Camera& targetCamera) {
    // Screen x and y are the link between the two cameras; the depth from the first one is dropped
    // and replaced by a fixed one.
    const eng::Vec3 s = RequireUICamera().WorldToScreenPoint(UIPos);
    return targetCamera.ScreenToWorldPoint(eng::Vec3(s.x, s.y, -100.0f));
}

eng::Vec3 ExtentionFun::GetUI2WorldPositionToUICamera(const eng::Vec3& objPos) {
    eng::Camera* main = eng::CameraRegistry::Main();
    if (!main) throw std::runtime_error("GetUI2WorldPositionToUICamera: the scene has no main camera");
    const eng::Vec3 s = main->WorldToScreenPoint(objPos);
    return RequireUICamera().ScreenToWorldPoint(eng::Vec3(s.x, s.y, 10.0f));
}

eng::Transform& ExtentionFun::FindOfParent(const eng::Transform& trans, std::string_view parentName) {
    // Starts at the parent, so an object that itself bears `parentName` is not its own match.
    for (eng::Transform* p = trans.parent(); p; p = p->parent())
        if (p->object().name() == parentName) return *p;
    throw std::invalid_argument("当前" + trans.object().name() + "对象无" + std::string(parentName) +
                                "父物体");
}

eng::Transform* ExtentionFun::RootParent(eng::Transform& transform, std::string_view tag) {
    for (eng::Transform* t = &transform; t; t = t->parent())
        if (t->object().CompareTag(tag)) return t;
    return nullptr;
}

float ExtentionFun::GetAnimatorClipLength(const AnimatorClips* animator, std::string_view clipName) {
    if (!animator) return 0.0f;
    // With duplicate names the earliest clip in the list decides.
    for (const AnimatorClips::Clip& clip : animator->animationClips)
        if (clip.name == clipName) return clip.length;
    return 0.0f;
}

bool ExtentionFun::IsArriveDestination(const NavAgentState& agent) {
    if (!agent.enabled || agent.pathPending) return false;
    // Written as "not within" so that a NaN distance (not comparable) also counts as not arrived.
    if (!(agent.remainingDistance <= agent.stoppingDistance)) return false;
    // Velocity counts only while a path exists: without one, an agent within its stopping distance
    // has arrived even if it still moves.
    if (agent.hasPath && agent.velocity != eng::Vec3(0.0f)) return false;
    return true;
}

void ExtentionFun::Push(eng::Object* obj) {
    MonoPool::Push(obj);
}

} // namespace game
