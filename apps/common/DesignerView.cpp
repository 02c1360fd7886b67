#include "apps/common/DesignerView.h"

#include "apps/common/DesignerInspector.h"
#include "apps/common/DesignerPanel.h"
#include "apps/common/GameSession.h"
#include "apps/common/GameView.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/PoseOverride.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/draw/BoundsPicking.h"
#include "engine/render/Renderer.h"

#include <cstdio>
#include <glm/geometric.hpp>

namespace game {

namespace {

// Where the view's words stand, as parts of the area: two status lines under the goal bar, the
// view's own keys on the right beside the legend, and over the workshop the tools on the right
// and the inspector on the left.
constexpr float kStatusTop = 0.833f;
constexpr float kStatusLine = 0.0145f;
constexpr float kViewKeysTop = 0.52f; // the legend's top
constexpr float kLowerTop = 0.317f;
constexpr float kLowerLine = 0.014f;
constexpr float kPanelLeft = 0.6f;
constexpr std::size_t kInspectorLines = 22;
// The frames a session without a fixed step is run in (it is given their real time).
constexpr double kRealTimeStep = 1.0 / 60.0;

// Dark words over the workshop's pale wood (their dark rim makes them bold there), pale ones
// over the lawn.
constexpr eng::Color kViewKeysColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr eng::Color kToolsColour{0.1f, 0.1f, 0.35f, 1.0f};
constexpr eng::Color kInspectorColour{0.0f, 0.35f, 0.05f, 1.0f};
constexpr eng::Color kStatusColour{1.0f, 0.95f, 0.5f, 1.0f};
constexpr eng::Color kPickedColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kPickedMarker = 0.25f; // the box round an inspected object with nothing drawn

// The box round what is drawn at and below `o` (a small one at its place when nothing is).
eng::Aabb DrawnBox(const eng::Object& o) {
    std::optional<eng::Aabb> box;
    for (const eng::Renderer* r : o.GetComponentsInChildren<eng::Renderer>()) {
        if (!r->IsDrawn()) continue;
        const eng::Aabb b = r->bounds();
        if (!box) {
            box = b;
        } else {
            box->Encapsulate(b.min);
            box->Encapsulate(b.max);
        }
    }
    if (box) return *box;
    const eng::Vec3 at = o.transform().position();
    return eng::Aabb{at - eng::Vec3(kPickedMarker * 0.5f), at + eng::Vec3(kPickedMarker * 0.5f)};
}

eng::Transform* MainCameraTransform(eng::Scene& scene) {
    eng::Camera* camera = eng::CameraRegistry::Main(scene);
    return camera ? &camera->transform() : nullptr;
}

std::string TimeLine(const eng::FramePacer& pacer, bool freeCamera) {
    char scale[32];
    std::snprintf(scale, sizeof scale, "x%g", pacer.scale());
    return std::string(pacer.paused() ? "paused" : "running") + " " + scale + ", " +
           (freeCamera ? "free camera" : "game camera");
}

} // namespace

DesignerView::DesignerView(GameSession& session, GameView& view)
    : _session(session), _view(view), _pacer(session.fps() > 0.0f ? 1.0 / session.fps() : kRealTimeStep) {
    _view.SetOverlayExtra([this](eng::DebugDraw& out, const eng::Vec2& area) { Draw(out, area); });
}

DesignerView::~DesignerView() {
    _view.SetOverlayExtra({});
    _view.SetViewPose(std::nullopt);
}

void DesignerView::SetShown(bool shown) {
    _shown = shown;
    _view.SetDesigner(shown);
    if (shown) return;
    // Hidden, play goes on as it plays without the view.
    SetFreeCamera(false);
    _pacer.SetPaused(false);
    _pacer.SetScale(1.0);
}

void DesignerView::SetFreeCamera(bool on) {
    if (on == freeCamera()) return;
    if (!on) {
        _orbit.reset();
    } else if (eng::Transform* camera = MainCameraTransform(_session.runtime().scene())) {
        _orbit = eng::OrbitCamera::Facing(eng::CameraPose{camera->position(), camera->rotation()});
        // A press the game holds ends here: from now on the free camera takes the pointer.
        if (_gamePressed) _cancelGame = true;
    }
    ApplyPose();
}

void DesignerView::SetOrbit(const eng::OrbitCamera& orbit) {
    if (!freeCamera() && _gamePressed) _cancelGame = true;
    _orbit = orbit;
    ApplyPose();
}

void DesignerView::ApplyPose() {
    _view.SetViewPose(_orbit ? std::optional<eng::CameraPose>(_orbit->Pose()) : std::nullopt);
}

void DesignerView::FilterPointer(std::vector<eng::PointerEvent>& events) {
    if (!_shown) return;
    std::vector<eng::PointerEvent> toGame;
    if (_cancelGame) {
        toGame.push_back(eng::PointerEvent{eng::PointerAction::Cancel, _lastAt, false});
        _cancelGame = _gamePressed = false;
    }
    for (const eng::PointerEvent& e : events) {
        const bool forGame = !freeCamera() || (_gamePressed && e.action != eng::PointerAction::Down);
        switch (e.action) {
        case eng::PointerAction::Down:
            _pressing = true;
            _moved = false;
            _pressAt = e.position;
            _gamePressed = forGame;
            break;
        case eng::PointerAction::Move:
            if (_pressing && glm::distance(e.position, _pressAt) > kClickSlop) _moved = true;
            if (_pressing && _orbit) {
                const eng::Vec2 d = e.position - _lastAt;
                _orbit->Orbit(d.x, d.y);
                ApplyPose();
            }
            break;
        case eng::PointerAction::Up:
            if (_pressing && !_moved) Pick(e.position);
            [[fallthrough]];
        case eng::PointerAction::Cancel:
            _pressing = false;
            if (forGame) _gamePressed = false;
            break;
        }
        _lastAt = e.position;
        if (forGame) toGame.push_back(e);
    }
    events = std::move(toGame);
}

void DesignerView::Wheel(float steps) {
    if (!_shown || !_orbit) return;
    _orbit->Zoom(steps);
    ApplyPose();
}

bool DesignerView::Key(int key) {
    for (const PanelAction& a : DesignerPanel()) {
        if (a.key != key || !(_shown || a.whileHidden)) continue;
        // A tool that fails says why under the panel and in the log; the game goes on.
        try {
            std::string said = a.run(*this);
            if (!said.empty()) _status = std::move(said);
        } catch (const std::exception& e) {
            _status = std::string(a.label) + ": " + e.what();
            eng::Log::Error("designer view: " + _status);
        }
        return true;
    }
    return false;
}

void DesignerView::Pick(const eng::Vec2& screen) {
    eng::Scene& scene = _session.runtime().scene();
    const eng::PoseOverride lent(_orbit ? MainCameraTransform(scene) : nullptr,
                                 _orbit ? std::optional<eng::CameraPose>(_orbit->Pose()) : std::nullopt);
    const std::optional<eng::BoundsHit> hit = eng::PickDrawnObject(scene, screen);
    _picked = hit ? hit->object : eng::ObjectRef();
    _status = hit ? "picked " + hit->object->name() : "nothing drawn there";
}

eng::Object* DesignerView::picked() const {
    return _picked.Get();
}

void DesignerView::Draw(eng::DebugDraw& out, const eng::Vec2& area) const {
    eng::Vec2 at(0.0f);
    float line = 0.0f;
    auto put = [&](std::string text, const eng::Color& colour) {
        out.AddScreenLabel(at, std::move(text), colour, line * 0.85f);
        at.y -= line;
    };
    line = area.y * kStatusLine;
    at = eng::Vec2(line, area.y * kStatusTop);
    put(TimeLine(_pacer, freeCamera()), kStatusColour);
    if (!_status.empty()) put(_status, kStatusColour);

    line = area.y * kLowerLine;
    for (const bool tools : {false, true}) {
        at = eng::Vec2(area.x * kPanelLeft, area.y * (tools ? kLowerTop : kViewKeysTop));
        for (const PanelAction& a : DesignerPanel())
            if (a.tool == tools)
                put(std::string(a.keyName) + "  " + a.label, tools ? kToolsColour : kViewKeysColour);
    }

    eng::Object* shown = picked();
    if (!shown) return;
    // Outlined in the world, when it lies on the layer the world's camera draws the lines for.
    if (shown->layer() == out.layer) {
        const eng::Aabb box = DrawnBox(*shown);
        out.AddWireBox(box.Center(), box.Size(), kPickedColour);
    }
    at = eng::Vec2(line, area.y * kLowerTop);
    const std::vector<std::string> lines = InspectorLines(*shown);
    for (std::size_t i = 0; i < lines.size() && i < kInspectorLines; ++i)
        put(i + 1 == kInspectorLines && lines.size() > kInspectorLines
                ? "... " + std::to_string(lines.size() - i) + " more lines"
                : lines[i],
            kInspectorColour);
}

} // namespace game
