// The designer's balance report: money, earnings per second and part levels over a greedy
// player's session, drawn as an SVG chart.
#pragma once

#include <string>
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
    std::vector<BalanceSample> samples;
    double allMaxTime = -1; ///< when every part reached its highest level; -1 if never
    double seconds = 0;     ///< the game time played (the last sample is up to a second before it)
};

/// Plays `seconds` of game time with the greedy player, sampling once a game second.
BalanceResult PlayBalanceRun(Simulator& sim, double seconds);
/// The chart of a run as an SVG document.
std::string BalanceChartSvg(const BalanceResult& result);

} // namespace sim
