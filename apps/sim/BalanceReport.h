// The designer's balance report: a greedy player's sessions over one or more seeds, sampled once
// a game second, with the times of its purchases, merges, goals and lawns (the chart is
// BalanceChart, the pacing figures Pacing). Times run on across new lawns, from the run's start.
#pragma once

#include "apps/common/GameSession.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace sim {

class Simulator;

struct BalanceSample {
    double time = 0;
    int money = 0;
    double earnedPerSecond = 0;
    int levels[5] = {0, 0, 0, 0, 0}; ///< blade, bracket, tyre, thruster, engine
};

struct BalanceResult {
    std::uint64_t seed = 1;
    std::vector<BalanceSample> samples;
    double allMaxTime = -1;        ///< when every part reached its highest level; -1 if never
    double seconds = 0;            ///< the game time played (the last sample is up to a second before it)
    std::vector<double> purchases; ///< game time of each purchase, seconds
    std::vector<double> merges;    ///< game time of each merge, seconds
    std::vector<double> goalsAt;   ///< game time of each goal collected, seconds
    std::vector<double> lawnsAt;   ///< game time at which each lawn was finished (every part at level 4)
    long long awayCollected = 0;   ///< money the welcome backs of the run paid
};

/// Plays `seconds` of game time with the greedy player, sampling once a game second.
BalanceResult PlayBalanceRun(Simulator& sim, double seconds);
/// Plays seeds 1 to `seeds`, each in a new session on an empty store in memory; `base` gives the
/// assets, frame rate and lawn (its seed and store are replaced). The asset files are read once
/// for the whole batch (through `base.assetFiles` when it has a cache, else one of the batch's).
std::vector<BalanceResult> PlayBalanceSeeds(const game::SessionOptions& base, double seconds, int seeds);
/// One seed's line: {"seed", "allMaxAt" (seconds or null), "purchases", "merges", "goalsAt",
/// "lawnsAt", "longestPurchaseWait30Min", "longestGoalGap60Min"} (the last two as Pacing measures them).
nlohmann::ordered_json BalanceSeedLine(const BalanceResult& result);

} // namespace sim
