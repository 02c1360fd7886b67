// The balance report's chart: money and earnings per second on log axes, and the part levels on
// their own 0-4 axis, each as the median over the seeds with the spread around it; the lawns'
// ends, the goals collected and the pacing figures beside them.
#pragma once

#include "apps/sim/BalanceReport.h"

#include <string>
#include <vector>

namespace sim {

/// The chart of `seconds` of play over one or more seeds, as an SVG document.
std::string BalanceChartSvg(const std::vector<BalanceResult>& results, double seconds);

} // namespace sim
