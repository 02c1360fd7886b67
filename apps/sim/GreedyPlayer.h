// A simple greedy player for balance runs: it taps now and then, buys whenever it can afford a
// part, merges equal parts, mounts parts that are better than the mower's, and throws away the
// weakest part when the grid is full.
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

private:
    bool TryMount();
    bool TryMerge();
    bool TryBuy();
    bool TryDiscard();

    Simulator& _sim;
    int _stepsSinceTap = 0;
};

} // namespace sim
