// Hears every field reset of a session's game: from the moment it is made, and on the new game
// manager after each restart of the session. Made before the scene starts, it hears each reset
// before the tufts stand up again and the mower goes back (they subscribe when they start).
#pragma once

#include <functional>

namespace game {

class GameSession;

class FieldResets {
public:
    /// Calls `onReset` at every reset of `session`'s field (a scene without a manager has none).
    FieldResets(GameSession& session, std::function<void()> onReset);
    ~FieldResets();
    FieldResets(const FieldResets&) = delete;
    FieldResets& operator=(const FieldResets&) = delete;

private:
    void Subscribe();

    GameSession& _session;
    std::function<void()> _onReset;
    bool _subscribed = false;
    int _subscribedRestarts = 0; ///< the session's restarts when it subscribed
};

} // namespace game
