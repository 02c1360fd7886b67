#include "game/run/MoneyLabels.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLabel3D.h"
#include "engine/ui/TextScale.h"
#include "game/data/Require.h"
#include "game/foundation/ShortAmount.h"

#include <algorithm>
#include <cmath>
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
    std::erase_if(_frameLabels, [](const FrameLabel& l) {
        const eng::Object* o = l.label.Get();
        return !o || !o->activeSelf();
    });
    _frameLabels.push_back({eng::ObjectRef(&label), now, n, 1, at, at});
    RequireTweens().DelayedCall(
        2.0f, [owner = eng::Ref<eng::Behaviour>(&_owner), this, ref = eng::ObjectRef(&label)] {
            eng::Object* o = ref.Get();
            if (!o) return;
            o->SetActive(false);
            if (owner) _flyCountQueue.push_back(ref);
        });
}

bool MoneyLabels::OfThisMoment(const FrameLabel& l, const eng::Object& label, double now) {
    return label.activeSelf() && now - l.since <= kMergeSeconds;
}

float MoneyLabels::LineOf(const eng::TextLabelBase& text) {
    return 0.1f * eng::ShownFontSize(text); // a 3D label's line: a tenth of a unit per font pixel
}

bool MoneyLabels::CoverEachOther(const eng::Object& label, const eng::Vec3& at, std::size_t chars) const {
    const eng::Camera* cam = eng::CameraRegistry::Main(_owner.scene());
    const auto* text = label.GetComponentInChildren<eng::TextLabelBase>(true);
    if (!cam || !text) return false;
    const float line = LineOf(*text);
    const eng::Vec3 up = cam->transform().up() * line;
    // Each label's box on the screen: its line high, a little over half a line a character wide.
    const auto box = [&](const eng::Vec3& p, std::size_t n, eng::Vec2& centre, eng::Vec2& half) {
        const eng::Vec3 s = cam->WorldToScreenPoint(p), top = cam->WorldToScreenPoint(p + up);
        if (s.z <= 0.0f || top.z <= 0.0f) return false;
        const float h = std::fabs(top.y - s.y);
        centre = eng::Vec2(s.x, s.y);
        half = eng::Vec2(kCharWidthInLines * h * static_cast<float>(n), h) * 0.5f;
        return true;
    };
    eng::Vec2 c1, h1, c2, h2;
    if (!box(label.transform().position(), text->text().size(), c1, h1) || !box(at, chars, c2, h2))
        return false;
    return std::fabs(c1.x - c2.x) < h1.x + h2.x && std::fabs(c1.y - c2.y) < kLineRoom * (h1.y + h2.y);
}

bool MoneyLabels::JoinNearby(const eng::Vec3& at, std::int32_t n, double now) {
    const float reach = kMergeDistance * eng::TextScaleOf(_owner.scene().runtime());
    const std::size_t chars = 1 + ShortAmount(n, Rounding::Down).size();
    for (FrameLabel& l : _frameLabels) {
        eng::Object* label = l.label.Get();
        if (!label || !label->activeSelf()) continue;
        const eng::Vec3 d = l.centre - at;
        const bool near = OfThisMoment(l, *label, now) && d.x * d.x + d.z * d.z <= reach * reach;
        // A label still showing that a new one would cover takes the payment instead, whatever
        // its moment: two labels over each other cannot be read.
        if (!near && !CoverEachOther(*label, at, chars)) continue;
        l.amount += n;
        SetText(*label, l.amount);
        // A label taking a payment it would otherwise cover stays where it is; one of its own
        // moment moves with the middle of its payments.
        if (!near) return true;
        ++l.count;
        l.sum += at;
        // The label has risen (and gone along with the camera) since its first payment: it moves
        // only as far as the middle of its payments does.
        const eng::Vec3 centre = l.sum / static_cast<float>(l.count);
        const eng::Vec3 to = label->transform().position() + (centre - l.centre);
        const std::size_t shown = 1 + ShortAmount(l.amount, Rounding::Down).size();
        const bool blocked = std::any_of(_frameLabels.begin(), _frameLabels.end(), [&](const FrameLabel& o) {
            const eng::Object* other = o.label.Get();
            return &o != &l && other && other->activeSelf() && CoverEachOther(*other, to, shown);
        });
        if (blocked) return true; // it stays rather than run into another label
        label->transform().SetPosition(to);
        l.centre = centre;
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
