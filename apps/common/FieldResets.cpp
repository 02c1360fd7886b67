/*
 * Keeps one callback attached to the current manager's reload event. The session's restart count,
 * stored with each subscription, tells a live subscription from one that went with an earlier run.
 */
#include "apps/common/FieldResets.h"

#include "apps/common/GameSession.h"
#include "game/run/GameManager.h"

#include <utility>

namespace game {

FieldResets::FieldResets(GameSession& session, std::function<void()> onReset)
    : _session(session), _onReset(std::move(onReset)) {
    Subscribe();
    _session.restarted().Add([this] { Subscribe(); }, this);
}

FieldResets::~FieldResets() {
    _session.restarted().RemoveAll(this);
    // Differing counts mean the subscription belonged to a manager that is gone, so there is
    // nothing to remove.
    if (_subscribed && _subscribedRestarts == _session.restarts())
        if (GameManager* gm = GameManager::Instance()) gm->reloadGameEvent.RemoveAll(this);
}

void FieldResets::Subscribe() {
    GameManager* gm = GameManager::Instance();
    // A restarted session has a new manager (the old one and its event are gone).
    if (_subscribed && _subscribedRestarts != _session.restarts()) _subscribed = false;
    // Without a manager nothing is recorded, and the next restart tries again.
    if (gm && !_subscribed) {
        _subscribedRestarts = _session.restarts();
        gm->reloadGameEvent.Add([this] { _onReset(); }, this);
        _subscribed = true;
    }
}

} // namespace game
