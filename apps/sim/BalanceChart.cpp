/*
 * Draws the results of one or more seeds as one SVG string: a log panel for money and earning
 * rate, a panel of part levels, a row of goal ticks per seed, a time axis and a legend. Samples
 * are first regrouped into one series per seed, then BandOf reduces them to quantiles second by
 * second. Chart turns seconds and values into pixels and appends shapes to a shared text stream,
 * so the order of calls is the painting order. Each panel is placed from the bottom of the one
 * above it, and the document's height is known only once the legend is laid out.
 */
#include "apps/sim/BalanceChart.h"

#include "apps/sim/Pacing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>

namespace sim {

namespace {

// Names and colours share one index with BalanceSample::levels, so the order here has to stay that
// of the samples.
const char* const kPartNames[5] = {"blade", "bracket", "tyre", "thruster", "engine"};
const char* const kPartColors[5] = {"#d62728", "#9467bd", "#1f77b4", "#ff7f0e", "#8c564b"};
const char* const kMoneyColor = "#2ca02c";
const char* const kRateColor = "#17becf";
const char* const kGoalColor = "#bcbd22";
// In pixels: the margins leave a plot 800 wide, from x = 80 to x = 880, with room for axis labels
// on both sides.
constexpr double kWidth = 960, kLeft = 80, kRight = 80;
constexpr double kPlotW = kWidth - kLeft - kRight;
constexpr double kSmoothSeconds = 30; // earnings arrive in ticks; a half-minute mean reads as a rate

// The three lists have equal length and share an index; they are empty when there is no seed or
// one seed has no samples.
struct Band {
    std::vector<double> low, median, high; ///< per sample second
};

// Interpolates between the two nearest ranks of a sorted copy; q runs from 0 to 1. With four
// values and q = 0.1 the rank is 0.3, which gives 0.7 of the smallest plus 0.3 of the next. An
// empty list gives 0.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t i = static_cast<size_t>(at);
    const double f = at - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

/// The 10th percentile, median and 90th percentile over the seeds of one value per second.
Band BandOf(const std::vector<std::vector<double>>& perSeed) {
    Band b;
    size_t n = perSeed.empty() ? 0 : perSeed.front().size();
    // Cut to the shortest run, so every second shown has a value from each seed and s[i] below
    // stays in range.
    for (const auto& s : perSeed)
        n = std::min(n, s.size());
    for (size_t i = 0; i < n; ++i) {
        std::vector<double> at;
        for (const auto& s : perSeed)
            at.push_back(s[i]);
        b.low.push_back(Quantile(at, 0.1));
        b.median.push_back(Quantile(at, 0.5));
        b.high.push_back(Quantile(at, 0.9));
    }
    return b;
}

// A trailing mean kept as a running sum. With a window of 30, second 30 adds v[30] and drops v[0];
// before that the divisor is the number of values so far, so the start is not pulled towards zero.
// The window must be at least 1, or the divisor is 0.
std::vector<double> Smoothed(const std::vector<double>& v, double window) {
    std::vector<double> out(v.size());
    double sum = 0;
    const size_t w = static_cast<size_t>(window);
    for (size_t i = 0; i < v.size(); ++i) {
        sum += v[i];
        if (i >= w) sum -= v[i - w];
        out[i] = sum / static_cast<double>(std::min(i + 1, w));
    }
    return out;
}

// Short axis label: 100 gives "100", 10000 gives "10K" and 1000000 gives "1M".
std::string Amount(double v) {
    char text[32];
    if (v >= 1e6)
        std::snprintf(text, sizeof text, "%gM", v / 1e6);
    else if (v >= 1e3)
        std::snprintf(text, sizeof text, "%gK", v / 1e3);
    else
        std::snprintf(text, sizeof text, "%g", v);
    return text;
}

class Chart {
public:
    // The stream is held by reference and has to outlive the chart. At least one second of length
    // keeps the division in X defined.
    Chart(std::ostringstream& svg, double seconds) : _svg(svg), _seconds(std::max(1.0, seconds)) {}

    // Times outside the run are held at the plot's edges; half of the run lands at x = 480.
    double X(double t) const { return kLeft + kPlotW * std::clamp(t / _seconds, 0.0, 1.0); }

    /// A panel from `top` to `bottom` whose values run from `low` to `high` (log10 when `log`).
    struct Panel {
        // On a log panel `low` and `high` are exponents, not amounts: 0 to 5 spans $1 to $100K.
        // They must differ, as Y divides by their distance.
        double top, bottom, low, high;
        bool log;
        double Y(double v) const {
            // Amounts below 1 count as 1, so zero money sits on the bottom line instead of at
            // minus infinity.
            const double u = log ? std::log10(std::max(v, 1.0)) : v;
            return bottom - (bottom - top) * std::clamp((u - low) / (high - low), 0.0, 1.0);
        }
    };

    // The index of a value is taken as its second. `shift` is in pixels and is added after the
    // clamp, so it can move a line slightly past the panel's edge.
    void Line(const Panel& p, const std::vector<double>& v, const char* color, double width,
              double shift = 0) {
        _svg << "<polyline fill=\"none\" stroke=\"" << color << "\" stroke-width=\"" << width
             << "\" stroke-linejoin=\"round\" points=\"";
        for (size_t i = 0; i < v.size(); i += Step(v.size()))
            _svg << Round(X(static_cast<double>(i))) << ',' << Round(p.Y(v[i]) + shift) << ' ';
        _svg << "\"/>\n";
    }

    // One closed outline: along the high values from left to right, then back along the low ones.
    void Spread(const Panel& p, const Band& b, const char* color) {
        _svg << "<polygon fill=\"" << color << "\" fill-opacity=\"0.18\" stroke=\"none\" points=\"";
        const size_t n = b.low.size(), step = Step(n);
        for (size_t i = 0; i < n; i += step)
            _svg << Round(X(static_cast<double>(i))) << ',' << Round(p.Y(b.high[i])) << ' ';
        // Starts one step past the last index the first loop used, so both edges use the same
        // points. For n = 10 and step 3 it counts down from 11 and draws 9, 6, 3 and 0; the test
        // on n also keeps an empty band from being read.
        for (size_t i = (n == 0 ? 0 : (n - 1) / step * step) + step; i-- > 0;)
            if (i % step == 0 && i < n)
                _svg << Round(X(static_cast<double>(i))) << ',' << Round(p.Y(b.low[i])) << ' ';
        _svg << "\"/>\n";
    }

    void Frame(const Panel& p) {
        _svg << "<rect x=\"" << kLeft << "\" y=\"" << p.top << "\" width=\"" << kPlotW << "\" height=\""
             << p.bottom - p.top << "\" fill=\"none\" stroke=\"#999\"/>\n";
    }

    void Grid(double y) {
        _svg << "<line x1=\"" << kLeft << "\" x2=\"" << kLeft + kPlotW << "\" y1=\"" << Round(y) << "\" y2=\""
             << Round(y) << "\" stroke=\"#e4e4dc\"/>\n";
    }

    /// A vertical line at time `t` from `top` to `bottom`, dashed by `dashes` when given.
    void Tick(double t, double top, double bottom, const char* color, const char* dashes = nullptr) {
        _svg << "<line x1=\"" << Round(X(t)) << "\" x2=\"" << Round(X(t)) << "\" y1=\"" << Round(top)
             << "\" y2=\"" << Round(bottom) << "\" stroke=\"" << color << "\"";
        if (dashes) _svg << " stroke-dasharray=\"" << dashes << "\"";
        _svg << "/>\n";
    }

    /// A vertical line from `top` to `bottom` at each of `times`, as one path: ticks that fall
    /// on the same pixel are drawn once (a tick is a pixel wide).
    void Ticks(const std::vector<double>& times, double top, double bottom, const char* color) {
        _svg << "<path fill=\"none\" stroke=\"" << color << "\" d=\"";
        // No plotted x is negative, so -1 lets the first tick through. Only neighbours are
        // compared, so times in ascending order are what merges ticks fully.
        double last = -1;
        for (double t : times) {
            const double x = std::round(X(t));
            if (x == last) continue;
            last = x;
            _svg << 'M' << x << ',' << Round(top) << 'V' << Round(bottom);
        }
        _svg << "\"/>\n";
    }

    // `y` is the baseline. The string goes into the markup as it is, so it must not contain
    // characters such as & or <.
    void Text(double x, double y, const std::string& s, const char* anchor = "start",
              const char* color = "#333") {
        _svg << "<text x=\"" << Round(x) << "\" y=\"" << Round(y) << "\" text-anchor=\"" << anchor
             << "\" fill=\"" << color << "\">" << s << "</text>\n";
    }

    void TimeAxis(const Panel& p) {
        const double minutes = _seconds / 60.0;
        // Spacing in minutes grows with the run: 60 minutes get a label every 10, 5 minutes one
        // every half.
        const double stepMin = minutes > 120 ? 30 : minutes > 30 ? 10 : minutes > 6 ? 2 : 0.5;
        for (double m = 0; m <= minutes + 1e-9; m += stepMin) {
            const double x = X(m * 60.0);
            _svg << "<line x1=\"" << Round(x) << "\" x2=\"" << Round(x) << "\" y1=\"" << p.bottom
                 << "\" y2=\"" << p.bottom + 4 << "\" stroke=\"#999\"/>\n";
            char label[32];
            std::snprintf(label, sizeof label, "%g min", m);
            Text(x, p.bottom + 17, label, "middle");
        }
    }

private:
    // One decimal is enough for pixels and keeps the document small.
    static double Round(double v) { return std::round(v * 10.0) / 10.0; }
    // 3600 samples give a step of 4 and so 900 points; below 1800 samples every one is drawn.
    static size_t Step(size_t n) { return std::max<size_t>(1, n / 900); } // about a point per pixel

    std::ostringstream& _svg;
    double _seconds;
};

/// Swatches and names in rows that never overlap: each item is as wide as its text. Returns the
/// baseline of the last row.
double Legend(Chart& chart, std::ostringstream& svg, double top,
              const std::vector<std::pair<std::string, const char*>>& items) {
    // Widths are estimates at 7.2 pixels a character, plus 22 for the swatch and 18 for the gap:
    // "money (median)" takes 140.8. An item that would pass the right edge starts a new row 20
    // lower.
    double x = kLeft, y = top;
    for (const auto& [name, color] : items) {
        const double width = 22 + 7.2 * static_cast<double>(name.size()) + 18;
        if (x + width > kLeft + kPlotW) {
            x = kLeft;
            y += 20;
        }
        svg << "<rect x=\"" << x << "\" y=\"" << y - 9 << "\" width=\"14\" height=\"10\" fill=\"" << color
            << "\"/>\n";
        chart.Text(x + 20, y, name);
        x += width;
    }
    return y;
}

} // namespace

namespace {

/// The median time of each lawn's end over the seeds, as far as most seeds got.
std::vector<double> MedianLawnEnds(const std::vector<BalanceResult>& results) {
    std::vector<double> ends;
    // Has no bound of its own: it ends when MedianReached gives no value. A seed that did not
    // finish this lawn still goes in, as an empty entry, so the median is asked over all seeds and
    // not just the quick ones.
    for (size_t lawn = 0;; ++lawn) {
        std::vector<std::optional<double>> at;
        for (const auto& r : results)
            at.push_back(lawn < r.lawnsAt.size() ? std::optional<double>(r.lawnsAt[lawn]) : std::nullopt);
        const std::optional<double> median = MedianReached(at);
        if (!median) return ends;
        ends.push_back(*median);
    }
}

} // namespace

std::string BalanceChartSvg(const std::vector<BalanceResult>& results, double seconds) {
    // Each outer list has one series per seed, the shape BandOf takes; `levels` holds such a list
    // for each part.
    std::vector<std::vector<double>> money, rate, levels[5];
    std::vector<double> allMax;
    for (const auto& r : results) {
        std::vector<double> m, e, lv[5];
        for (const auto& s : r.samples) {
            m.push_back(s.money);
            e.push_back(s.earnedPerSecond);
            for (int p = 0; p < 5; ++p)
                lv[p].push_back(s.levels[p]);
        }
        money.push_back(m);
        // Smoothed per seed before the quantiles are taken: over raw seconds the median would be 0
        // wherever most seeds earned nothing in that second.
        rate.push_back(Smoothed(e, kSmoothSeconds));
        for (int p = 0; p < 5; ++p)
            levels[p].push_back(lv[p]);
        // A negative time marks a seed that never got there; it is left out of the times but still
        // counts in the total of seeds.
        if (r.allMaxTime >= 0) allMax.push_back(r.allMaxTime);
    }
    const Band moneyBand = BandOf(money), rateBand = BandOf(rate);
    double top = 1;
    for (double v : moneyBand.high)
        top = std::max(top, v);
    for (double v : rateBand.high)
        top = std::max(top, v);
    // Rounded up to whole powers of ten: a top of 25000 has log10 of about 4.4, giving 5 decades.
    // At least one decade keeps the panel's range from being zero.
    const double decades = std::max(1.0, std::ceil(std::log10(top)));

    std::ostringstream svg;
    Chart chart(svg, seconds);

    char title[256];
    const int n = static_cast<int>(results.size());
    // The first result is read only when there is exactly one; otherwise the title takes the seeds
    // to be numbered from 1. The temporary strings live until the call returns, so their c_str()
    // pointers hold.
    std::snprintf(title, sizeof title, "mowforge balance: greedy player, %g s of play, %s", seconds,
                  n == 1 ? ("seed " + std::to_string(results.front().seed)).c_str()
                         : ("seeds 1-" + std::to_string(n)).c_str());
    svg << "<text x=\"" << kLeft << "\" y=\"24\" font-size=\"16\">" << title << "</text>\n";
    std::string reached = "every part at level 4: ";
    if (allMax.empty()) {
        reached += "not reached";
    } else {
        char line[160];
        // The median is over the seeds that got there, not all of them: 1800, 2400 and 3000
        // seconds print as median 40 and latest 50.
        std::snprintf(line, sizeof line, "median %.0f min, %zu of %d seeds within the run, latest %.0f min",
                      Quantile(allMax, 0.5) / 60.0, allMax.size(), n,
                      *std::max_element(allMax.begin(), allMax.end()) / 60.0);
        reached += line;
    }
    chart.Text(kLeft, 44, reached);
    // Moves down 16 for each pacing line, and the panels start below the last one, so more lines
    // push the whole chart down.
    double y = 44;
    for (const std::string& line : PacingLines(SummarisePacing(results)))
        chart.Text(kLeft, y += 16, line);

    // Money and earnings per second share one log axis in dollars.
    const Chart::Panel wealth{y + 16, y + 316, 0, decades, true};
    for (int d = 0; d <= static_cast<int>(decades); ++d) {
        const double at = wealth.Y(std::pow(10.0, d));
        chart.Grid(at);
        chart.Text(kLeft - 8, at + 4, "$" + Amount(std::pow(10.0, d)), "end", kMoneyColor);
        chart.Text(kLeft + kPlotW + 8, at + 4, "$" + Amount(std::pow(10.0, d)) + "/s", "start", kRateColor);
    }
    chart.Frame(wealth);
    // Shading goes in before the medians, because later SVG shapes cover earlier ones.
    chart.Spread(wealth, moneyBand, kMoneyColor);
    chart.Spread(wealth, rateBand, kRateColor);
    chart.Line(wealth, moneyBand.median, kMoneyColor, 2);
    chart.Line(wealth, rateBand.median, kRateColor, 2);

    // Part levels: 0 to 4, each part's median nudged a little so equal levels stay visible.
    const Chart::Panel parts{wealth.bottom + 30, wealth.bottom + 230, -0.3, 4.3, false};
    for (int lv = 0; lv <= 4; ++lv) {
        chart.Grid(parts.Y(lv));
        chart.Text(kLeft - 8, parts.Y(lv) + 4, "Lv " + std::to_string(lv), "end");
    }
    chart.Frame(parts);
    // Nudges run from -6 to 6 pixels. A level is about 43 pixels high and the axis has 0.3 of a
    // level spare at each end, about 13 pixels, so nudged lines stay inside the frame.
    for (int p = 0; p < 5; ++p)
        chart.Line(parts, BandOf(levels[p]).median, kPartColors[p], 2, (p - 2) * 3.0);
    // One triangle per seed and lawn, its tip on the panel's top edge and its body in the gap
    // above.
    for (const auto& r : results)
        for (double t : r.lawnsAt)
            svg << "<path d=\"M" << chart.X(t) << ',' << parts.top + 1 << " l-4,-7 h8 z\" fill=\"#444\"/>\n";

    // Goals collected: a row per seed, a tick per goal, so the long gaps show as empty stretches.
    const double rowHeight = std::clamp(120.0 / std::max(n, 1), 2.0, 12.0);
    // Ten seeds get rows of 12 and a panel of 120; a hundred get the minimum of 2 and a panel of
    // 200.
    const Chart::Panel goals{parts.bottom + 30, parts.bottom + 30 + rowHeight * n, 0, 1, false};
    chart.Frame(goals);
    chart.Text(kLeft - 8, (goals.top + goals.bottom) / 2 + 4, "goals", "end", kGoalColor);
    for (int i = 0; i < n; ++i) {
        const double rowTop = goals.top + rowHeight * i;
        // Half a pixel off each end leaves a gap of one pixel between rows, and still a tick one
        // pixel high at the smallest row height.
        chart.Ticks(results[static_cast<size_t>(i)].goalsAt, rowTop + 0.5, rowTop + rowHeight - 0.5,
                    kGoalColor);
    }

    // Each lawn's median end, across the panels.
    const std::vector<double> lawnEnds = MedianLawnEnds(results);
    double labelledUpTo = 0; // the right end of the last label: later ones close by stay unnamed
    for (size_t i = 0; i < lawnEnds.size(); ++i) {
        chart.Tick(lawnEnds[i], wealth.top, goals.bottom, "#444", "4 3");
        const std::string label = i == 0 ? "lawn 1 done" : std::to_string(i + 1);
        const double x = chart.X(lawnEnds[i]) + 3;
        // The dashed line is already drawn, so a crowded lawn loses only its number. "lawn 1 done"
        // reserves about 85 pixels.
        if (x < labelledUpTo) continue;
        chart.Text(x, wealth.top + 14, label);
        labelledUpTo = x + 7.2 * static_cast<double>(label.size()) + 6;
    }
    chart.TimeAxis(goals);

    std::vector<std::pair<std::string, const char*>> items = {
        {"money (median)", kMoneyColor},
        {"earnings per second, 30 s mean (median)", kRateColor},
        {"shaded: 10th to 90th percentile of the seeds", "#cfd8cf"}};
    for (int p = 0; p < 5; ++p)
        items.emplace_back(std::string(kPartNames[p]) + " level (median)", kPartColors[p]);
    items.emplace_back("triangles: a seed's lawn done (every part at level 4)", "#444");
    items.emplace_back("dashed: the median seed's lawn done, numbered", "#444");
    items.emplace_back("goals: a tick per goal collected, a row per seed", kGoalColor);
    // The legend's last baseline settles the height that the opening tag needs, which is why the
    // body is collected in `svg` and the document is put together afterwards.
    const double height = Legend(chart, svg, goals.bottom + 45, items) + 14;
    std::ostringstream doc;
    // The background comes before the body so that it lies beneath it, and the font size of 12 set
    // here is what the legend and label width estimates go with.
    doc << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << height
        << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#fbfbf7\"/>\n"
        << svg.str() << "</svg>\n";
    return doc.str();
}

} // namespace sim
