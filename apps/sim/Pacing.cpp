/*
 * Condenses the balance results of a set of seeds into pacing figures and renders them in two
 * forms, a JSON line and plain text. SummarisePacing walks the results once, filling per-seed
 * vectors that share one index with the seeds, then takes medians across seeds. Both renderers
 * read that summary and nothing else, so they show the same figures, each with its own rounding.
 * Times stay in seconds except where the text form turns the lawn medians into minutes.
 */
#include "apps/sim/Pacing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace sim {

namespace {

// Stands in for an unreached time while sorting: it compares greater than any finite time, and
// averaging it with one still gives infinity.
constexpr double kNotReached = std::numeric_limits<double>::infinity();

std::optional<double> Nth(const std::vector<double>& times, size_t n) {
    return n < times.size() ? std::optional<double>(times[n]) : std::nullopt;
}

std::string Minutes(const std::optional<double>& seconds) {
    if (!seconds) return "not reached by most seeds";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f min", *seconds / 60.0);
    return text;
}

/// "58.3 s (seed 6)": the longest of the per-seed figures and whose it is.
std::string Longest(const std::vector<double>& perSeed, const std::vector<std::uint64_t>& seeds) {
    if (perSeed.empty()) return "none";
    // Of equal maxima the first is found, so a tie names the earlier seed. The offset indexes
    // seeds, which must be at least as long as perSeed.
    const auto at = std::max_element(perSeed.begin(), perSeed.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s (seed %llu)", *at,
                  static_cast<unsigned long long>(seeds[static_cast<size_t>(at - perSeed.begin())]));
    return text;
}

// With scale 10, 58.34 becomes 58.3; with scale 1000, 0.85371 becomes 0.854. A missing value
// becomes JSON null.
nlohmann::ordered_json Tenths(const std::optional<double>& v, double scale = 10.0) {
    return v ? nlohmann::ordered_json(std::round(*v * scale) / scale) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json PerSeed(const std::vector<double>& perSeed, const std::vector<std::uint64_t>& seeds) {
    nlohmann::ordered_json out;
    const auto at = std::max_element(perSeed.begin(), perSeed.end());
    out["longest"] = at == perSeed.end() ? nlohmann::ordered_json(nullptr) : Tenths(*at);
    out["seed"] = at == perSeed.end()
                      ? nlohmann::ordered_json(nullptr)
                      : nlohmann::ordered_json(seeds[static_cast<size_t>(at - perSeed.begin())]);
    out["bySeed"] = nlohmann::ordered_json::array();
    for (double v : perSeed)
        out["bySeed"].push_back(Tenths(v));
    return out;
}

} // namespace

double LongestWait(const std::vector<double>& times, double until, double runEnd) {
    double longest = 0, from = 0;
    for (double t : times) {
        // With until 1800 and times 100, 1700 and 2500, the waits are 100, 1600 and 800. The last
        // still counts because it begins at 1700; whatever follows 2500 does not.
        if (from >= until) return longest;
        longest = std::max(longest, t - from);
        from = t;
    }
    return from < until ? std::max(longest, runEnd - from) : longest;
}

std::optional<double> MedianReached(const std::vector<std::optional<double>>& values) {
    if (values.empty()) return std::nullopt;
    std::vector<double> v;
    for (const auto& x : values)
        v.push_back(x ? *x : kNotReached);
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // With 2 of 4 values reached, v[1] is finite but v[2] is infinite, so the mean is infinite and
    // the median is not reached; with 3 of 4 it is finite.
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return median == kNotReached ? std::nullopt : std::optional<double>(median);
}

PacingSummary SummarisePacing(const std::vector<BalanceResult>& results) {
    PacingSummary s;
    std::vector<std::optional<double>> first, second;
    for (const BalanceResult& r : results) {
        s.seeds.push_back(r.seed);
        first.push_back(Nth(r.lawnsAt, 0));
        const std::optional<double> end = Nth(r.lawnsAt, 1);
        // lawnsAt counts from the run's start: 600 and 1500 mean 600 s for the first lawn and 900
        // s for the second.
        second.push_back(end ? std::optional<double>(*end - r.lawnsAt[0]) : std::nullopt);
        s.longestPurchaseWait.push_back(LongestWait(r.purchases, kPurchaseWaitWindow, r.seconds));
        s.longestGoalGap.push_back(LongestWait(r.goalsAt, kGoalGapWindow, r.seconds));
    }
    s.firstLawn = MedianReached(first);
    s.secondLawn = MedianReached(second);
    // This divides the medians, 480 over 600 giving 0.8; it is not a median of per-seed ratios.
    if (s.firstLawn && s.secondLawn) s.secondLawnShare = *s.secondLawn / *s.firstLawn;
    return s;
}

nlohmann::ordered_json PacingLine(const PacingSummary& s) {
    nlohmann::ordered_json pacing;
    pacing["seeds"] = s.seeds.size();
    pacing["firstLawn"] = Tenths(s.firstLawn);
    pacing["secondLawn"] = Tenths(s.secondLawn);
    pacing["secondLawnShare"] = Tenths(s.secondLawnShare, 1000.0);
    pacing["longestPurchaseWait30Min"] = PerSeed(s.longestPurchaseWait, s.seeds);
    pacing["longestGoalGap60Min"] = PerSeed(s.longestGoalGap, s.seeds);
    return {{"pacing", pacing}};
}

std::vector<std::string> PacingLines(const PacingSummary& s) {
    char share[32] = "";
    if (s.secondLawnShare)
        std::snprintf(share, sizeof share, ", %.0f %% of the first", *s.secondLawnShare * 100);
    return {
        "first lawn: median " + Minutes(s.firstLawn) + "; second lawn: median " + Minutes(s.secondLawn) +
            share,
        "longest wait between purchases in the first 30 min: " + Longest(s.longestPurchaseWait, s.seeds),
        "longest gap between goals in the first hour: " + Longest(s.longestGoalGap, s.seeds),
    };
}

} // namespace sim
