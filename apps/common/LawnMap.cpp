#include "apps/common/LawnMap.h"

#include "apps/common/DesignerColours.h"

#include <algorithm>

namespace game {
namespace {

using namespace designer_colour;

// The free border round the fitted area, as a share of the map's longer side.
constexpr float kMarginShare = 0.03f;
// Widths on the map: lines in pixels at least, the driven lanes in world units.
constexpr float kLineWidth = 2.0f;
constexpr float kTuftRadius = 0.7f; // in grid steps
constexpr float kDrivenWidth = 0.08f;
// The mower's arrow, in world units from its position: ahead, behind, to each side.
constexpr float kMowerAhead = 0.8f;
constexpr float kMowerBehind = 0.5f;
constexpr float kMowerSide = 0.45f;

class MapPainter {
public:
    MapPainter(const LawnPlan& plan, int size)
        : _view(LawnMapView(plan, size)), _canvas(_view.width(), _view.height(), kMapGround) {}

    eng::Vec2 At(eng::Vec2 ground) const { return _view.ToPixel(ground); }
    float Width(float world) const { return std::max(kLineWidth, _view.ToPixels(world)); }

    void Tufts(const LawnPlan& plan) {
        // Each tuft as a disc a little wider than the grid's step (tufts lie up to half a step
        // off their grid points), so a cut or standing patch reads whole.
        const float radius = std::max(0.5f, _view.ToPixels(plan.tuftSpacing * kTuftRadius));
        for (const LawnPlan::Tuft& t : plan.tufts)
            _canvas.FillDisc(At(t.at), radius, t.cut ? kMapCutTuft : kMapStandingTuft);
    }
    void Outline(const LawnPlan::Rect& r, const eng::Color& color) {
        const eng::Vec2 corners[] = {At(r.min), At(eng::Vec2(r.max.x, r.min.y)), At(r.max),
                                     At(eng::Vec2(r.min.x, r.max.y))};
        _canvas.DrawPolygon(corners, kLineWidth, color);
    }
    void Footprints(const std::vector<LawnPlan::Footprint>& all, const eng::Color& color, bool filled) {
        for (const LawnPlan::Footprint& f : all) {
            std::vector<eng::Vec2> corners;
            for (const eng::Vec2& p : f)
                corners.push_back(At(p));
            if (filled) {
                _canvas.FillPolygon(corners, color);
            } else {
                _canvas.DrawPolygon(corners, kLineWidth, color);
            }
        }
    }
    void Path(const std::vector<eng::Vec2>& ground, float width, const eng::Color& color) {
        std::vector<eng::Vec2> points;
        for (const eng::Vec2& p : ground)
            points.push_back(At(p));
        _canvas.DrawPolyline(points, Width(width), color);
    }
    void Mower(const LawnPlan& plan) {
        const eng::Vec2 ahead = plan.mowerHeading;
        const eng::Vec2 side(ahead.y, -ahead.x);
        const eng::Vec2 at = plan.mowerAt;
        const eng::Vec2 arrow[] = {At(at + ahead * kMowerAhead),
                                   At(at - ahead * kMowerBehind + side * kMowerSide),
                                   At(at - ahead * kMowerBehind - side * kMowerSide)};
        _canvas.FillPolygon(arrow, kMapMower);
        const float half = plan.cutWidth * 0.5f;
        Path({at - side * half, at + side * half}, 0.0f, kCutWidth);
    }

    eng::Canvas Take() { return std::move(_canvas); }

private:
    eng::PlanView _view;
    eng::Canvas _canvas;
};

} // namespace

eng::PlanView LawnMapView(const LawnPlan& plan, int size) {
    size = std::clamp(size, kMinMapSize, kMaxMapSize);
    // The outline with the end markers beside it and the turn markers' ends of the lanes (they
    // reach far across, past the field's sides); the mower may drive outside (before the field).
    LawnPlan::Rect fit = plan.Extent();
    for (const LawnPlan::Footprint& f : plan.endMarkers)
        for (const eng::Vec2& p : f) {
            fit.min = glm::min(fit.min, p);
            fit.max = glm::max(fit.max, p);
        }
    for (const auto* turns : {&plan.activeTurns, &plan.idleTurns})
        for (const LawnPlan::Footprint& f : *turns)
            for (const eng::Vec2& p : f) {
                fit.min.y = std::min(fit.min.y, p.y);
                fit.max.y = std::max(fit.max.y, p.y);
            }
    return eng::PlanView(fit.min, fit.max, size, static_cast<int>(static_cast<float>(size) * kMarginShare));
}

eng::Canvas DrawLawnMap(const LawnPlan& plan, int size) {
    MapPainter paint(plan, size);
    paint.Tufts(plan);
    for (const LawnPlan::Rect& r : plan.outlines)
        paint.Outline(r, kOutline);
    paint.Footprints(plan.endMarkers, kEndMarker, false);
    paint.Footprints(plan.idleTurns, kIdleTurn, false);
    paint.Footprints(plan.activeTurns, kActiveTurn, false);
    paint.Path(plan.driven, kDrivenWidth, kLanePath);
    paint.Footprints(plan.checkpoints, kCheckpoint, false);
    if (plan.hasMower) paint.Mower(plan);
    paint.Footprints(plan.blades, kBlade, true);
    return paint.Take();
}

} // namespace game
