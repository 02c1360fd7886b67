// A simple greedy player for balance runs: it taps now and then, buys whenever it can afford a
// part, merges equal parts, mounts parts that are better than the mower's, and throws away the
// weakest part when the grid is full. It takes a welcome back's offer, collects each goal as soon
// as it is finished, and starts the next lawn once every part is at level 4, all through the
// buttons a player taps.
#pragma once

#include <functional>

namespace sim {

class Simulator;

class GreedyPlayer {
public:
    explicit GreedyPlayer(Simulator& sim) : _sim(sim) {}

    /// Plays one decision (a gesture, or one plain frame when there is nothing to do).
    void Step();
    /// Whether every part of the mower is at its highest level.
    bool Done() const;

    /// Called after each merge the player made (the target slot holds the next level).
    std::function<void()> OnMerge;
    /// Called after each goal the player collected.
    std::function<void()> OnCollectGoal;
    /// Called after the player collected a welcome back, with the money it paid.
    std::function<void(int)> OnCollectAway;
    /// Called when the player started the next lawn, with the game time of the lawn that ended
    /// (its last frame's); the session has restarted by then, with a new scene and a new clock.
    std::function<void(double)> OnNewLawn;

private:
    bool TryCollectAway();
    bool TryCollectGoal();
    bool TryNewLawn();
    bool TryMount();
    bool TryMerge();
    bool TryBuy();
    bool TryDiscard();

    Simulator& _sim;
    int _stepsSinceTap = 0;
};

} // namespace sim
