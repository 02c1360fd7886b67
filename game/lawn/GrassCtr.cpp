#include "game/lawn/GrassCtr.h"

#include "engine/core/Object.h"
#include "game/data/Require.h"
#include "game/run/GameManager.h"

#include <cmath>

namespace game {

namespace {
// Below this length a direction has no meaning and becomes zero.
constexpr float kMinLength = 0.00001f;

eng::Vec3 NormalizedOrZero(const eng::Vec3& v) {
    const float length = glm::length(v);
    return length > kMinLength ? v / length : eng::Vec3(0.0f);
}
} // namespace

void GrassCtr::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "_collider", _collider);
    eng::Field(v, "model", model);
}

bool GrassCtr::cut() const {
    return model && !model->activeSelf();
}

void GrassCtr::OnTriggerEnter(eng::TriggerVolume& other) {
    if (!other.object().CompareTag(WeaponTag)) return;
    if (eng::Object* m = model.Get()) m->SetActive(false);
    const eng::Vec3 p = transform().position();
    const eng::Vec3 q = other.object().transform().position();
    const eng::Vec3 h = NormalizedOrZero(eng::Vec3(p.x - q.x, 0.0f, p.z - q.z));
    const eng::Vec3 d = NormalizedOrZero(h + eng::Vec3(0.0f, 1.0f, 0.0f));
    RequireInstance<GameManager>().GetEffectd(p + RequireConfig().grassConfig.effectOffset, d);
    if (eng::TriggerVolume* c = _collider.Get()) c->SetEnabled(false);
}

void GrassCtr::Start() {
    GameManager& manager = RequireInstance<GameManager>();
    // A bare pointer keeps the listener small (a big lawn has a million of them). It is safe: the
    // listener goes in OnDisable, which runs before a live tuft is destroyed, and a scene torn down
    // as a whole fires no more events.
    _reloadListener = manager.reloadGameEvent.Add([this] { OnReload(); });
    _subscribedTo = manager.object().id();
}

void GrassCtr::OnDisable() {
    // By its id: a lookup, where finding it by its key would walk the list (hiding a lawn of a
    // million tufts would then take a million walks).
    if (eng::Object* holder = scene().Get(_subscribedTo))
        if (auto* manager = holder->GetComponent<GameManager>())
            manager->reloadGameEvent.Remove(_reloadListener);
    _subscribedTo = eng::ObjectId();
    _reloadListener = 0;
}

void GrassCtr::OnReload() {
    if (eng::Object* m = model.Get()) m->SetActive(true);
    if (eng::TriggerVolume* c = _collider.Get()) c->SetEnabled(true);
}

} // namespace game
