#include "apps/sim/BalanceReport.h"

#include "apps/sim/GreedyPlayer.h"
#include "apps/sim/Pacing.h"
#include "apps/sim/Simulator.h"
#include "engine/assets/AssetFileCache.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/data/DataManager.h"

#include <cmath>
#include <functional>

namespace sim {

namespace {

// The order fixes what each index of a sample's `levels` means.
const game::PartType kParts[5] = {game::PartType::DaoPian, game::PartType::ZhiJia, game::PartType::LunTai,
                                  game::PartType::TuiJinQi, game::PartType::YinQing};

/// What the report follows in the store: the money's rises (so spending does not hide them) and
/// the purchase count's. A new lawn restarts the game with a new store, so it binds again then.
class StoreWatch {
public:
    StoreWatch(BalanceResult& result, std::function<double()> now) : _result(result), _now(std::move(now)) {}
    ~StoreWatch() { Unbind(); }
    StoreWatch(const StoreWatch&) = delete;
    StoreWatch& operator=(const StoreWatch&) = delete;

    void Bind() {
        game::DataManager& dm = *game::DataManager::Instance();
        _money = &dm.TokenSav.GetSav(game::TokenType::Money);
        _buyTimes = &dm.buyTimes;
        _last = _money->value();
        _money->OnValueChanged.Add(
            [this](int v) {
                if (v > _last) _earned += v - _last;
                _last = v;
            },
            this);
        _lastBuyTimes = _buyTimes->value();
        // Only a rise is a purchase: a new lawn sets the count back to 1 before its game restarts.
        _buyTimes->OnValueChanged.Add(
            [this](int v) {
                if (v > _lastBuyTimes) _result.purchases.push_back(_now());
                _lastBuyTimes = v;
            },
            this);
    }
    /// Leaves the store of the ended lawn alone (it is gone with its game).
    void Forget() { _money = nullptr, _buyTimes = nullptr; }
    long long earned() const { return _earned; }
    int money() const { return _money ? _money->value() : 0; }

private:
    void Unbind() {
        if (_money) _money->OnValueChanged.RemoveAll(this);
        if (_buyTimes) _buyTimes->OnValueChanged.RemoveAll(this);
    }

    BalanceResult& _result;
    std::function<double()> _now;
    game::IntProperty* _money = nullptr;
    game::IntProperty* _buyTimes = nullptr;
    long long _earned = 0;
    int _last = 0;
    int _lastBuyTimes = 0;
};

} // namespace

BalanceResult PlayBalanceRun(Simulator& sim, double seconds) {
    BalanceResult result;
    GreedyPlayer player(sim);
    // The run's time goes on across lawns: each new lawn's game starts its clock at 0.
    double lawnsBefore = 0;
    const auto now = [&] { return lawnsBefore + sim.session().runtime().time().time; };
    StoreWatch watch(result, now);
    watch.Bind();
    player.OnMerge = [&] { result.merges.push_back(now()); };
    player.OnCollectGoal = [&] { result.goalsAt.push_back(now()); };
    player.OnCollectAway = [&](int amount) { result.awayCollected += amount; };
    player.OnNewLawn = [&](double ended) {
        lawnsBefore += ended;
        watch.Forget();
        watch.Bind();
    };
    double nextSample = 0;
    long long earnedAtLastSample = 0;
    bool lawnDone = false;
    while (now() < seconds) {
        if (now() >= nextSample) {
            BalanceSample s;
            s.time = now();
            s.money = watch.money();
            s.earnedPerSecond = static_cast<double>(watch.earned() - earnedAtLastSample);
            earnedAtLastSample = watch.earned();
            game::DataManager& dm = *game::DataManager::Instance();
            for (int i = 0; i < 5; ++i)
                s.levels[i] = dm.GetPartLvSav(kParts[i])->value();
            result.samples.push_back(s);
            nextSample += 1.0;
        }
        if (player.Done() != lawnDone) {
            lawnDone = !lawnDone;
            if (lawnDone) result.lawnsAt.push_back(now());
        }
        if (result.allMaxTime < 0 && lawnDone) result.allMaxTime = now();
        player.Step();
    }
    result.seconds = now();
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

namespace {

// Whole tenths of a second: the frame step makes longer fractions noise.
double Tenths(double t) {
    return std::round(t * 10.0) / 10.0;
}

nlohmann::ordered_json TimesInTenths(const std::vector<double>& times) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (double t : times)
        list.push_back(Tenths(t));
    return list;
}

} // namespace

nlohmann::ordered_json BalanceSeedLine(const BalanceResult& r) {
    nlohmann::ordered_json line;
    line["seed"] = r.seed;
    line["allMaxAt"] =
        r.allMaxTime >= 0 ? nlohmann::ordered_json(Tenths(r.allMaxTime)) : nlohmann::ordered_json(nullptr);
    line["purchases"] = TimesInTenths(r.purchases);
    line["merges"] = TimesInTenths(r.merges);
    line["goalsAt"] = TimesInTenths(r.goalsAt);
    line["lawnsAt"] = TimesInTenths(r.lawnsAt);
    line["longestPurchaseWait30Min"] = Tenths(LongestWait(r.purchases, kPurchaseWaitWindow, r.seconds));
    line["longestGoalGap60Min"] = Tenths(LongestWait(r.goalsAt, kGoalGapWindow, r.seconds));
    return line;
}

} // namespace sim
