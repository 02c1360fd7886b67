// The pacing figures of a balance run: how long the lawns take, how long the player waits
// between two purchases early on, and how long between two goals. Plain functions of the times a
// run recorded, so the figures mean the same on the terminal, in the chart and in the tests.
#pragma once

#include "apps/sim/BalanceReport.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sim {

/// The purchase waits that count: those that begin in the first half hour.
constexpr double kPurchaseWaitWindow = 30 * 60;
/// The gaps between goals that count: those that begin in the first hour.
constexpr double kGoalGapWindow = 60 * 60;

/// The longest wait between two of `times` (ascending game times; the run's start counts as the
/// first), over the waits that begin before `until`. The last wait lasts until the next time or,
/// when none follows, until `runEnd`: a player left with nothing to do waits too.
double LongestWait(const std::vector<double>& times, double until, double runEnd);

/// The median of `values`, where a value not reached (nothing) counts as longer than every
/// reached one; nothing when the median itself is not reached (or there are no values).
std::optional<double> MedianReached(const std::vector<std::optional<double>>& values);

struct PacingSummary {
    std::vector<std::uint64_t> seeds;        ///< the seeds, in the order of the per-seed figures
    std::optional<double> firstLawn;         ///< median time to finish the first lawn
    std::optional<double> secondLawn;        ///< median time the second lawn took after the first
    std::optional<double> secondLawnShare;   ///< secondLawn over firstLawn
    std::vector<double> longestPurchaseWait; ///< per seed, in the first half hour
    std::vector<double> longestGoalGap;      ///< per seed, in the first hour
};

PacingSummary SummarisePacing(const std::vector<BalanceResult>& results);
/// The summary as the report's last line: {"pacing": {...}}, seconds rounded to tenths.
nlohmann::ordered_json PacingLine(const PacingSummary& summary);
/// The summary in a few plain lines, for the chart.
std::vector<std::string> PacingLines(const PacingSummary& summary);

} // namespace sim
