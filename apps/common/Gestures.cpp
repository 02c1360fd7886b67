/*
 * Plays scripted pointer input on a session: it turns target names into screen points and queues
 * pointer events, running frames so that the game handles them. Looking up a target runs no frame;
 * it reads the scene as it stands, so a point can go stale once later frames move the object or
 * the camera. A lookup that fails gives no point and a reason in words. Points are in pixels with
 * y up, the same for lookups and gestures.
 */
#include "apps/common/Gestures.h"

#include "apps/common/GameSession.h"
#include "apps/common/Quote.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "game/run/GameManager.h"
#include "game/workshop/BuyBtn.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/Trashcan.h"

namespace game {

namespace {

// The screen point of an object's centre, seen by the first camera that draws its layer.
std::optional<eng::Vec2> Project(eng::Scene& scene, const eng::Object& o) {
    for (eng::Camera* cam : eng::CameraRegistry::PointerCameras(scene)) {
        if (!cam->Sees(o)) continue;
        const eng::Vec3 s = cam->WorldToScreenPoint(o.transform().position());
        // A depth of zero or less is not in front of this camera, so its x and y would mislead; a
        // later camera may still see the object.
        if (s.z <= 0) continue;
        return eng::Vec2(s.x, s.y);
    }
    return std::nullopt;
}

} // namespace

// Fractions run from the top left while screen points have y up, hence the flip: (0.5, 0.3) on a
// 1080 by 2340 screen gives (540, 1638).
eng::Vec2 Gestures::FromFractions(float x, float y) const {
    const auto& screen = _session.engine().screen();
    return eng::Vec2(x * static_cast<float>(screen.width()),
                     (1.0f - y) * static_cast<float>(screen.height()));
}

// Drops the reason; a caller that must report why there is no point uses `Locate`.
std::optional<eng::Vec2> Gestures::ScreenPointOf(const std::string& target) const {
    return Locate(target).point;
}

namespace {

struct SettingsTarget {
    std::string_view name;
    const char* path;
    const char* hidden; ///< why it cannot be reached while it is hidden
};

constexpr const char* kPanelClosed = "the settings panel is closed";
constexpr const char* kNoCopies =
    "the settings panel is closed, or this device offers no copies of the progress";
constexpr const char* kNoQuestion =
    "no copy waits for a yes or no (the settings panel is closed, or no copy was given)";

constexpr SettingsTarget kSettingsTargets[] = {
    {"gear", "HUD/Settings/Gear", "the gear is hidden while the settings panel is open"},
    {"sound", "HUD/Settings/Panel/Sound", kPanelClosed},
    {"vibration", "HUD/Settings/Panel/Vibration", kPanelClosed},
    {"large-text", "HUD/Settings/Panel/LargeText", kPanelClosed},
    {"reset", "HUD/Settings/Panel/Reset", kPanelClosed},
    {"close", "HUD/Settings/Panel/Close", kPanelClosed},
    {"language", "HUD/Settings/Panel/Language", kPanelClosed},
    {"save-copy", "HUD/Settings/Panel/Copy/Save", kNoCopies},
    {"load-copy", "HUD/Settings/Panel/Copy/Load", kNoCopies},
    {"copy-yes", "HUD/Settings/Panel/Copy/Yes", kNoQuestion},
    {"copy-no", "HUD/Settings/Panel/Copy/No", kNoQuestion},
};

} // namespace

// Tries the fixed names first and takes whatever is left as a slot index. For scene objects the
// checks run from missing, to hidden, to out of view, so the reason given is the first one that
// applies.
TargetPoint Gestures::Locate(std::string_view target) const {
    eng::Scene& scene = _session.runtime().scene();
    const auto seen = [&](eng::Object& o, const std::string& what) {
        if (auto p = Project(scene, o)) return TargetPoint{p, ""};
        return TargetPoint{std::nullopt, what + " is not in view of any camera"};
    };
    if (target == "none") return {eng::Vec2(-1000.0f, -1000.0f), ""}; // off screen: covered by nothing
    if (target == "lawn") {
        // A point in the upper screen, over the lawn and its hit plane.
        return {FromFractions(0.5f, 0.3f), ""};
    }
    // The settings panel's gear and buttons, while they are shown.
    for (const SettingsTarget& t : kSettingsTargets) {
        if (target != t.name) continue;
        eng::Object* o = scene.Find(t.path);
        if (!o) return {std::nullopt, "the scene has no " + std::string(t.path)};
        // The reason comes from the table because it differs by button: the gear is hidden while
        // the panel is open, the others while it is closed.
        if (!o->activeInHierarchy()) return {std::nullopt, t.hidden};
        return seen(*o, std::string(t.name));
    }
    if (target == "away") {
        eng::Object* o = scene.Find("HUD/WelcomeBack/Panel/Collect");
        if (!o) return {std::nullopt, "the scene has no HUD/WelcomeBack/Panel/Collect"};
        if (!o->activeInHierarchy())
            return {std::nullopt, "no welcome back waits (nothing was earned while away)"};
        return seen(*o, "the welcome back's collect button");
    }
    if (target == "new-lawn") {
        eng::Object* o = scene.Find("HUD/NewLawn/Button");
        if (!o) return {std::nullopt, "the scene has no HUD/NewLawn/Button"};
        if (!o->activeInHierarchy())
            return {std::nullopt, "the New lawn button shows only once every part is at level 4"};
        return seen(*o, "the New lawn button");
    }
    if (target == "goal") {
        eng::Object* o = scene.Find("HUD/Goal/Collect");
        if (!o) return {std::nullopt, "the scene has no HUD/Goal/Collect"};
        if (!o->activeInHierarchy())
            return {std::nullopt,
                    "the goal bar shows no collect button (no goal is finished, or the bar makes "
                    "way for the first-time tap hint until the lawn is tapped)"};
        return seen(*o, "the goal's collect button");
    }
    GameManager* gm = GameManager::Instance();
    // Without a manager or an input panel this is false; the slot list is then empty too, so a
    // number is refused as out of range rather than as hidden.
    const bool workshopHidden = gm && gm->inputPanel && !gm->inputPanel->activeInHierarchy();
    const std::string hidden = "the workshop is hidden (it hides while the speed boost runs and comes back a "
                               "second after it); ";
    if (target == "trash") {
        Trashcan* t = Trashcan::Instance();
        if (!t) return {std::nullopt, "the scene has no trash"};
        if (!t->object().activeInHierarchy()) return {std::nullopt, hidden + "the trash cannot be reached"};
        return seen(t->object(), "the trash");
    }
    if (target == "buy") {
        BuyBtn* b = BuyBtn::Instance();
        if (!b) return {std::nullopt, "the scene has no buy button"};
        if (!b->object().activeInHierarchy())
            return {std::nullopt, "the buy button is hidden (it hides while the speed boost runs)"};
        return seen(b->object(), "the buy button");
    }
    const std::string name(target);
    const std::string targets = "a slot index, lawn, trash or none";
    // Only digits pass, so the conversion below never meets a sign, a space or an empty text.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
        return {std::nullopt, "no target " + Quote(name) + " (" + targets + ")"};
    // Slots are counted as the state lists them; only the shown ones can be reached.
    const auto slots = [&](bool includeHidden) {
        return gm && gm->inputPanel ? gm->inputPanel->GetComponentsInChildren<ItemPanelCtr>(includeHidden)
                                    : std::vector<ItemPanelCtr*>{};
    };
    // Hidden slots count here, so a slot that exists but cannot be reached gets a different answer
    // from one that does not exist.
    const size_t count = slots(true).size();
    // More than six digits is treated as out of range without converting, which keeps `std::stoul`
    // from throwing on a huge number. With 9 slots, "12" converts to 12 and is refused, and the
    // message names slots 0 to 8. The signed cast there keeps an empty list's upper bound at -1
    // instead of wrapping round.
    const size_t index = name.size() > 6 ? count : std::stoul(name);
    if (index >= count)
        return {std::nullopt, "there is no slot " + Quote(name) + " (the workshop has slots 0 to " +
                                  std::to_string(static_cast<long long>(count) - 1) + ")"};
    // Asked before the shown slots are listed, so the answer explains the speed boost instead of
    // only calling the slot hidden.
    if (workshopHidden) return {std::nullopt, hidden + "slot " + name + " cannot be reached"};
    const auto shown = slots(false);
    // The index runs over the shown slots: with 5 slots of which 3 are shown, 2 is the last that
    // can be reached, and 3 or 4 answers that it is hidden.
    if (index >= shown.size()) return {std::nullopt, "slot " + name + " is hidden"};
    return seen(shown[index]->object(), "slot " + name);
}

// Passes no real time: at 60 frames per second a stepped clock still moves on by 1/60 s.
void Gestures::Frame() {
    _session.Frame();
}

// Leaves the pointer pressed after its frame; `Up` or `Cancel` has to end the press.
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

void Gestures::Cancel() {
    _session.engine().input().Queue({eng::PointerAction::Cancel, eng::Vec2(0.0f), true});
    Frame();
}

// Both events are queued before the one frame runs, so press and release reach the game together,
// in that order; `Down` followed by `Up` would take two frames.
void Gestures::Tap(eng::Vec2 p) {
    _session.engine().input().Queue({eng::PointerAction::Down, p, true});
    _session.engine().input().Queue({eng::PointerAction::Up, p, true});
    Frame();
}

// Takes ten frames: the press, eight moves and the release. From (0, 0) to (80, 0) the moves land
// on x = 10, 20 and so on up to 80, so the pointer is already at `to` when it is released.
void Gestures::Drag(eng::Vec2 from, eng::Vec2 to) {
    Down(from);
    constexpr int kSteps = 8; // a finger's move spread over several frames
    for (int i = 1; i <= kSteps; ++i)
        Move(from + (to - from) * (static_cast<float>(i) / kSteps));
    Up(to);
}

} // namespace game
