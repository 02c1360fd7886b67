#include "apps/sim/BalanceReport.h"

#include "apps/sim/GreedyPlayer.h"
#include "apps/sim/Simulator.h"
#include "game/data/DataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace sim {

namespace {

const game::PartType kParts[5] = {game::PartType::DaoPian, game::PartType::ZhiJia, game::PartType::LunTai,
                                  game::PartType::TuiJinQi, game::PartType::YinQing};
const char* const kPartColors[5] = {"#d62728", "#9467bd", "#1f77b4", "#ff7f0e", "#8c564b"};

} // namespace

BalanceResult PlayBalanceRun(Simulator& sim, double seconds) {
    BalanceResult result;
    GreedyPlayer player(sim);
    game::DataManager& dm = *game::DataManager::Instance();
    auto& money = dm.TokenSav.GetSav(game::TokenType::Money);
    // Earnings are counted from the money's rises, so spending does not hide them.
    long long earned = 0;
    int last = money.value();
    money.OnValueChanged.Add(
        [&](int v) {
            if (v > last) earned += v - last;
            last = v;
        },
        &result);
    const eng::Time& time = sim.session().runtime().time();
    double nextSample = 0;
    long long earnedAtLastSample = 0;
    while (time.time < seconds) {
        if (time.time >= nextSample) {
            BalanceSample s;
            s.time = time.time;
            s.money = money.value();
            s.earnedPerSecond = static_cast<double>(earned - earnedAtLastSample);
            earnedAtLastSample = earned;
            for (int i = 0; i < 5; ++i)
                s.levels[i] = dm.GetPartLvSav(kParts[i])->value();
            result.samples.push_back(s);
            nextSample += 1.0;
        }
        if (result.allMaxTime < 0 && player.Done()) result.allMaxTime = time.time;
        player.Step();
    }
    money.OnValueChanged.RemoveAll(&result);
    result.seconds = time.time;
    return result;
}

std::string BalanceChartSvg(const BalanceResult& r) {
    const double w = 960, h = 540, left = 70, right = 70, top = 40, bottom = 50;
    const double plotW = w - left - right, plotH = h - top - bottom;
    const double tMax = r.samples.empty() ? 1.0 : std::max(1.0, r.samples.back().time);
    int moneyMax = 1;
    double rateMax = 1;
    for (const auto& s : r.samples) {
        moneyMax = std::max(moneyMax, s.money);
        rateMax = std::max(rateMax, s.earnedPerSecond);
    }
    auto x = [&](double t) { return left + plotW * t / tMax; };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#fbfbf7\"/>\n"
        << "<text x=\"" << left << "\" y=\"24\" font-size=\"16\">mowforge balance: greedy player, "
        << std::llround(std::max(r.seconds, tMax)) << " s of play"
        << (r.allMaxTime >= 0
                ? ", every part at level 4 after " + std::to_string(static_cast<int>(r.allMaxTime)) + " s"
                : "")
        << "</text>\n"
        << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << plotW << "\" height=\"" << plotH
        << "\" fill=\"none\" stroke=\"#999\"/>\n";
    auto polyline = [&](const char* color, double width, auto valueOf) {
        svg << "<polyline fill=\"none\" stroke=\"" << color << "\" stroke-width=\"" << width
            << "\" points=\"";
        for (const auto& s : r.samples)
            svg << x(s.time) << ',' << (top + plotH * (1.0 - valueOf(s))) << ' ';
        svg << "\"/>\n";
    };
    polyline("#2ca02c", 2.0, [&](const BalanceSample& s) { return static_cast<double>(s.money) / moneyMax; });
    polyline("#17becf", 1.0, [&](const BalanceSample& s) { return s.earnedPerSecond / rateMax; });
    for (int p = 0; p < 5; ++p)
        polyline(kPartColors[p], 1.5, [&](const BalanceSample& s) { return s.levels[p] / 4.0 * 0.95; });
    // Axes and legend.
    for (int i = 0; i <= 4; ++i) {
        const double ty = top + plotH * (1.0 - i / 4.0);
        svg << "<text x=\"" << left - 6 << "\" y=\"" << ty + 4 << "\" text-anchor=\"end\" fill=\"#2ca02c\">"
            << moneyMax * i / 4 << "$</text>\n"
            << "<text x=\"" << w - right + 6 << "\" y=\"" << ty + 4 << "\" fill=\"#17becf\">"
            << static_cast<int>(rateMax * i / 4) << "$/s</text>\n";
    }
    for (int i = 0; i <= 5; ++i) {
        const double t = tMax * i / 5.0;
        svg << "<text x=\"" << x(t) << "\" y=\"" << h - bottom + 18 << "\" text-anchor=\"middle\">"
            << static_cast<int>(t) << " s</text>\n";
    }
    const char* names[7] = {"money",      "earnings per second", "blade level", "bracket level",
                            "tyre level", "thruster level",      "engine level"};
    const char* colors[7] = {"#2ca02c",      "#17becf",      kPartColors[0], kPartColors[1],
                             kPartColors[2], kPartColors[3], kPartColors[4]};
    for (int i = 0; i < 7; ++i)
        svg << "<rect x=\"" << left + 10 + i * 122 << "\" y=\"" << h - 22
            << "\" width=\"10\" height=\"10\" fill=\"" << colors[i] << "\"/><text x=\"" << left + 24 + i * 122
            << "\" y=\"" << h - 13 << "\">" << names[i] << "</text>\n";
    svg << "</svg>\n";
    return svg.str();
}

} // namespace sim
