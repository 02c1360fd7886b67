/*
 * Plays pointer gestures on a running session and finds the screen points they need. A target word
 * or a slot number is resolved to a point through the scene's cameras; the gesture methods then
 * queue pointer events and advance the session, so game time passes with every gesture.
 */
#include "apps/sim/Gestures.h"

#include "apps/common/GameSession.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "game/run/GameManager.h"
#include "game/workshop/BuyBtn.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/Trashcan.h"

namespace sim {

namespace {

// The screen point of an object's centre, seen by the first camera that draws its layer.
std::optional<eng::Vec2> Project(eng::Scene& scene, const eng::Object& o) {
    for (eng::Camera* cam : eng::CameraRegistry::PointerCameras(scene)) {
        if (!cam->Sees(o)) continue;
        const eng::Vec3 s = cam->WorldToScreenPoint(o.transform().position());
        // Without a positive depth the object is not in front of this camera, so the next one is
        // tried.
        if (s.z <= 0) continue;
        return eng::Vec2(s.x, s.y);
    }
    return std::nullopt;
}

} // namespace

// Fractions count from the top left but screen points from the bottom, so y is flipped: 0.3 on a
// screen 1000 high gives 700.
eng::Vec2 Gestures::FromFractions(float x, float y) const {
    const auto& screen = _session.engine().screen();
    return eng::Vec2(x * static_cast<float>(screen.width()),
                     (1.0f - y) * static_cast<float>(screen.height()));
}

// Gives no point for an unknown word, a missing object or a slot number out of range. Callers must
// check before they use the result.
std::optional<eng::Vec2> Gestures::ScreenPointOf(const std::string& target) const {
    eng::Scene& scene = _session.runtime().scene();
    if (target == "none") return eng::Vec2(-1000.0f, -1000.0f); // off screen: covered by nothing
    if (target == "lawn") {
        // A point in the upper screen, over the lawn and its hit plane.
        return FromFractions(0.5f, 0.3f);
    }
    if (target == "trash") {
        game::Trashcan* t = game::Trashcan::Instance();
        return t ? Project(scene, t->object()) : std::nullopt;
    }
    if (target == "buy") {
        game::BuyBtn* b = game::BuyBtn::Instance();
        // A hidden button yields no point, so it cannot be pressed by mistake.
        return b && b->object().activeInHierarchy() ? Project(scene, b->object()) : std::nullopt;
    }
    size_t used = 0;
    int index = -1;
    try {
        index = std::stoi(target, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // std::stoi stops at the first character it cannot read, so "3x" would pass as 3 without the
    // length check.
    if (used != target.size() || index < 0) return std::nullopt;
    game::GameManager* gm = game::GameManager::Instance();
    if (!gm) return std::nullopt;
    const auto slots = gm->inputPanel ? gm->inputPanel->GetComponentsInChildren<game::ItemPanelCtr>()
                                      : std::vector<game::ItemPanelCtr*>{};
    if (static_cast<size_t>(index) >= slots.size()) return std::nullopt;
    return Project(scene, slots[static_cast<size_t>(index)]->object());
}

void Gestures::Frame() {
    _session.Frame();
}

// The event is queued before the frame, so that frame is the one that can handle it.
void Gestures::Down(eng::Vec2 p) {
    _session.engine().input().Queue({eng::PointerAction::Down, p, true});
    Frame();
}

void Gestures::Move(eng::Vec2 p) {
    _session.engine().input().Queue({eng::PointerAction::Move, p, true});
    Frame();
}

void Gestures::Up(eng::Vec2 p) {
    _session.engine().input().Queue({eng::PointerAction::Up, p, true});
    Frame();
}

// Press and release share one frame, unlike a Down followed by an Up, which takes two.
void Gestures::Tap(eng::Vec2 p) {
    _session.engine().input().Queue({eng::PointerAction::Down, p, true});
    _session.engine().input().Queue({eng::PointerAction::Up, p, true});
    Frame();
}

// Takes ten frames: the press, eight moves and the release. From x = 0 to x = 80 the moves go to
// 10, 20 and so on up to 80, so the pointer is already on the target when it is released.
void Gestures::Drag(eng::Vec2 from, eng::Vec2 to) {
    Down(from);
    constexpr int kSteps = 8; // a finger's move spread over several frames
    for (int i = 1; i <= kSteps; ++i)
        Move(from + (to - from) * (static_cast<float>(i) / kSteps));
    Up(to);
}

} // namespace sim
