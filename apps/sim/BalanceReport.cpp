#include "apps/sim/BalanceReport.h"

#include "apps/sim/GreedyPlayer.h"
#include "apps/sim/Simulator.h"
#include "engine/assets/AssetFileCache.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/data/DataManager.h"

#include <cmath>

namespace sim {

namespace {

const game::PartType kParts[5] = {game::PartType::DaoPian, game::PartType::ZhiJia, game::PartType::LunTai,
                                  game::PartType::TuiJinQi, game::PartType::YinQing};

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
    dm.buyTimes.OnValueChanged.Add([&](int) { result.purchases.push_back(time.time); }, &result);
    player.OnMerge = [&] { result.merges.push_back(time.time); };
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
    dm.buyTimes.OnValueChanged.RemoveAll(&result);
    return result;
}

std::vector<BalanceResult> PlayBalanceSeeds(const game::SessionOptions& base, double seconds, int seeds) {
    std::vector<BalanceResult> results;
    // Every seed plays the configuration as the batch found it: an edit meanwhile waits for the
    // next batch instead of splitting this one in two.
    eng::AssetFileCache files;
    for (int seed = 1; seed <= seeds; ++seed) {
        eng::MemorySettingsStore store;
        game::SessionOptions options = base;
        options.settings = &store;
        if (!options.assetFiles) options.assetFiles = &files;
        options.seed = static_cast<std::uint64_t>(seed);
        Simulator simulator(options);
        results.push_back(PlayBalanceRun(simulator, seconds));
        results.back().seed = options.seed;
    }
    return results;
}

nlohmann::ordered_json BalanceSeedLine(const BalanceResult& r) {
    // Whole tenths of a second: the frame step makes longer fractions noise.
    auto rounded = [](double t) { return std::round(t * 10.0) / 10.0; };
    nlohmann::ordered_json line;
    line["seed"] = r.seed;
    line["allMaxAt"] =
        r.allMaxTime >= 0 ? nlohmann::ordered_json(rounded(r.allMaxTime)) : nlohmann::ordered_json(nullptr);
    line["purchases"] = nlohmann::ordered_json::array();
    for (double t : r.purchases)
        line["purchases"].push_back(rounded(t));
    line["merges"] = nlohmann::ordered_json::array();
    for (double t : r.merges)
        line["merges"].push_back(rounded(t));
    return line;
}

} // namespace sim
