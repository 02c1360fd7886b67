#include "game/run/MoneyLabels.h"

#include "engine/camera/CameraRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLabel3D.h"
#include "game/data/Require.h"
#include "game/foundation/ShortAmount.h"

#include <stdexcept>
#include <string>

namespace game {

MoneyLabels::MoneyLabels(eng::Behaviour& owner, const eng::ObjectRef& flyCount)
    : _owner(owner), _flyCount(flyCount) {}

void MoneyLabels::Show(eng::Transform& c, std::int32_t n) {
    if (!_flyCount) throw std::invalid_argument("flyCount: the money-label template is missing");
    const eng::Vec3 at = c.position() + eng::Vec3(0.0f, 0.3f, 0.0f);
    // Blades that pay at the same moment close together show one label with the sum: a wide row
    // of blades would otherwise stack a heap of labels no one can read. A moment is the frame of
    // the label's first payment and the few after it (the blades' timers run out of step).
    const double now = _owner.time().unscaledTime; // labels live in real time, so does their moment
    if (JoinNearby(at, n, now)) return;
    eng::Object& label = TakeLabel();
    label.transform().SetPosition(at);
    SetText(label, n);
    label.SetActive(true);
    std::erase_if(_frameLabels, [now](const FrameLabel& l) { return now - l.since > kMergeSeconds; });
    _frameLabels.push_back({eng::ObjectRef(&label), now, n, 1, at, at});
    RequireTweens().DelayedCall(
        2.0f, [owner = eng::Ref<eng::Behaviour>(&_owner), this, ref = eng::ObjectRef(&label)] {
            eng::Object* o = ref.Get();
            if (!o) return;
            o->SetActive(false);
            if (owner) _flyCountQueue.push_back(ref);
        });
}

bool MoneyLabels::JoinNearby(const eng::Vec3& at, std::int32_t n, double now) {
    for (FrameLabel& l : _frameLabels) {
        eng::Object* label = l.label.Get();
        if (!label || now - l.since > kMergeSeconds || !label->activeSelf()) continue;
        const eng::Vec3 d = l.centre - at;
        if (d.x * d.x + d.z * d.z > kMergeDistance * kMergeDistance) continue;
        l.amount += n;
        ++l.count;
        l.sum += at;
        // The label has risen (and gone along with the camera) since its first payment: it moves
        // only as far as the middle of its payments does.
        const eng::Vec3 centre = l.sum / static_cast<float>(l.count);
        label->transform().SetPosition(label->transform().position() + (centre - l.centre));
        l.centre = centre;
        SetText(*label, l.amount);
        return true;
    }
    return false;
}

eng::Object& MoneyLabels::TakeLabel() {
    // A label destroyed by someone else simply drops out of the queue.
    while (!_flyCountQueue.empty()) {
        eng::Object* label = _flyCountQueue.front().Get();
        _flyCountQueue.pop_front();
        if (label) return *label;
    }
    eng::Scene& scene = _owner.scene();
    eng::Camera* main = eng::CameraRegistry::Main(scene);
    eng::Transform* parent = main ? &main->transform() : nullptr;
    eng::Object& label = scene.Instantiate(*_flyCount, parent);
    label.transform().SetLocalPose(eng::Vec3(0.0f), eng::IdentityQuat(), eng::Vec3(1.0f));
    return label;
}

void MoneyLabels::SetText(eng::Object& label, std::int64_t amount) {
    const std::string text = "$" + ShortAmount(amount, Rounding::Down);
    if (auto* text3d = label.GetComponentInChildren<eng::TextLabel3D>(true)) {
        text3d->SetText(text);
    } else if (auto* text2d = label.GetComponentInChildren<eng::TextLabel>(true)) {
        text2d->SetText(text);
    }
}

} // namespace game
