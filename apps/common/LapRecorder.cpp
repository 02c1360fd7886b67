#include "apps/common/LapRecorder.h"

#include "apps/common/GameSession.h"
#include "engine/core/Object.h"
#include "game/run/PlayerCtr.h"

namespace game {
namespace {

// The driven lanes keep a point each time the mower has gone this far (world units): smooth on
// any map, a few thousand points a lap.
constexpr float kStep = 0.05f;

std::optional<eng::Vec2> MowerAt() {
    const PlayerCtr* mower = PlayerCtr::Instance();
    if (!mower) return std::nullopt;
    const eng::Vec3 p = mower->transform().position();
    return eng::Vec2(p.x, p.z);
}

} // namespace

LapRecorder::LapRecorder(GameSession& session) : _session(session), _resets(session, [this] { OnReset(); }) {
    // A restarted session plays a new game: its lanes start afresh.
    _session.restarted().Add([this] { _driven.clear(); }, this);
}

LapRecorder::~LapRecorder() {
    _session.restarted().RemoveAll(this);
}

void LapRecorder::Record() {
    const std::optional<eng::Vec2> at = MowerAt();
    if (!at) return;
    if (_driven.empty() || glm::distance(_driven.back(), *at) >= kStep) _driven.push_back(*at);
}

LawnPlan LapRecorder::Now() const {
    std::vector<eng::Vec2> driven = _driven;
    if (const std::optional<eng::Vec2> at = MowerAt(); at && (driven.empty() || driven.back() != *at))
        driven.push_back(*at);
    return ReadLawnPlan(_session.runtime().scene(), std::move(driven));
}

void LapRecorder::OnReset() {
    _lastLap = Now();
    _driven.clear();
}

} // namespace game
