// The lanes lie one lane offset apart: each turn ends exactly one offset to the right, facing
// along the new lane, so the mower neither leaves standing strips between lanes nor drifts from
// lap to lap, at every cut width, speed and frame rate; and a lap at the widest cut leaves
// (almost) nothing standing.
#include "game/data/DataManager.h"
#include "game/lawn/GrassCtr.h"
#include "game/run/GameManager.h"
#include "game/run/GrassManager.h"
#include "game/run/PlayerCtr.h"
#include "tests/e2e/sim/SimWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sim::test {
namespace {

using game::PartType;

// What a run showed: where each lane lay, and the tufts each lap cut.
struct Watched {
    struct LaneEnd {
        float x;      // across the lanes, where the turn began or the lap ended
        float offset; // the lane offset of the turn into the next lane; 0 for a lap's last lane
        int lap;      // 0 for the first lap
        int lane;     // 0 for the lap's first lane
    };
    std::vector<LaneEnd> lanes;
    std::vector<int> cutPerLap; // laps that ended, in order
    int tufts = 0;
};

// Changes to the drive while the run goes on: none, or the one a case names.
enum class Play {
    Steady,        // the levels the run starts with, all along
    EveryWidth,    // blade and bracket step through all 25 pairs of levels, one pair a lap
    TapsAndBoosts, // a tap every half second and a tyre upgrade (with its boost) every seven
};

struct LaneCase {
    const char* name;
    int level; // every part's level at the start
    float fps;
    double seconds;
    Play play = Play::Steady;
};

class LaneSpacing : public SimWorld, public ::testing::WithParamInterface<LaneCase> {
protected:
    void SetUp() override {
        const int lv = GetParam().level;
        Start(
            [lv](eng::SettingsStore& s) {
                for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
                    s.SetInt(key, lv);
            },
            std::nullopt, GetParam().fps);
    }

    Watched Run() {
        const LaneCase& c = GetParam();
        auto* gm = game::GameManager::Instance();
        auto* player = game::PlayerCtr::Instance();
        auto* grass = game::GrassManager::Instance();
        EXPECT_TRUE(gm && player && grass);
        Watched seen;
        // The lawn builds its tufts when it starts, in the first frame.
        std::vector<eng::Object*> tuftModels;
        int lane = 0;
        // Subscribed before the tufts and the mower start (and subscribe in turn), so it hears of
        // each reset before they stand up again and the mower goes back.
        gm->reloadGameEvent.Add(
            [&] {
                // A lap that ends on a straight lane ends where that lane lies.
                if (!player->stopMove)
                    seen.lanes.push_back({player->transform().position().x, 0.0f,
                                          static_cast<int>(seen.cutPerLap.size()), lane});
                seen.cutPerLap.push_back(static_cast<int>(std::count_if(
                    tuftModels.begin(), tuftModels.end(), [](eng::Object* m) { return !m->activeSelf(); })));
                lane = 0;
            },
            this);

        auto* data = game::DataManager::Instance();
        bool turning = player->stopMove;
        size_t laps = 0;
        const auto frames = static_cast<long long>(c.seconds * c.fps);
        const auto every = [&](long long f, double seconds) {
            const auto n = std::max(1LL, std::llround(seconds * c.fps));
            return f % n == n - 1;
        };
        for (long long f = 0; f < frames; ++f) {
            if (c.play == Play::TapsAndBoosts && every(f, 0.5)) Do("tap");
            if (c.play == Play::TapsAndBoosts && every(f, 7.0))
                data->Set(PartType::LunTai, data->GetPartLvSav(PartType::LunTai)->value() % 4 + 1);
            sim->session().Frame();
            if (tuftModels.empty()) {
                for (eng::Transform* t : grass->transform().children())
                    if (auto* tuft = t->object().GetComponent<game::GrassCtr>(); tuft && tuft->model)
                        tuftModels.push_back(tuft->model.Get());
                seen.tufts = static_cast<int>(tuftModels.size());
            }
            if (c.play == Play::EveryWidth && seen.cutPerLap.size() != laps) {
                laps = seen.cutPerLap.size();
                data->Set(PartType::DaoPian, static_cast<int>(laps % 5));
                data->Set(PartType::ZhiJia, static_cast<int>(laps / 5 % 5));
            }
            if (player->stopMove && !turning) {
                // The working path stands where the mower was when the checkpoint met the marker.
                seen.lanes.push_back({player->turnPath->object().transform().position().x,
                                      gm->GetOffsetWidth(), static_cast<int>(seen.cutPerLap.size()), lane++});
            }
            turning = player->stopMove;
        }
        gm->reloadGameEvent.RemoveAll(this);
        return seen;
    }
};

TEST_P(LaneSpacing, EachTurnStepsOneOffsetAndEveryLapRepeatsTheFirst) {
    const Watched seen = Run();
    ASSERT_GE(seen.cutPerLap.size(), 3u) << "the field is finished lap after lap";
    float lowest = 1e9f, highest = 0.0f;
    for (size_t i = 0; i + 1 < seen.lanes.size(); ++i) {
        const auto &turn = seen.lanes[i], &next = seen.lanes[i + 1];
        if (turn.offset == 0.0f || next.lap != turn.lap) continue; // the lap's last lane
        const float spacing = next.x - turn.x;
        const float ratio = spacing / turn.offset;
        lowest = std::min(lowest, ratio);
        highest = std::max(highest, ratio);
        EXPECT_NEAR(spacing, turn.offset, 0.02f * turn.offset)
            << "lap " << turn.lap << ", after lane " << turn.lane << " (x " << turn.x << ")";
    }
    RecordProperty("spacingPerOffset", std::to_string(lowest) + " to " + std::to_string(highest));
    if (GetParam().play != Play::Steady) return;
    // Without drift every lap's turns lie where the first lap's do.
    for (const auto& lane : seen.lanes) {
        const auto first = std::find_if(seen.lanes.begin(), seen.lanes.end(),
                                        [&](const auto& l) { return l.lap == 0 && l.lane == lane.lane; });
        ASSERT_NE(first, seen.lanes.end()) << "lap " << lane.lap << " has more lanes than the first";
        EXPECT_NEAR(lane.x, first->x, 0.02f * seen.lanes[0].offset)
            << "lap " << lane.lap << ", lane " << lane.lane;
    }
    const auto [fewest, most] = std::minmax_element(seen.cutPerLap.begin(), seen.cutPerLap.end());
    RecordProperty("cutPerLap", std::to_string(*fewest) + " to " + std::to_string(*most) + " of " +
                                    std::to_string(seen.tufts));
    RecordProperty("laps", static_cast<int>(seen.cutPerLap.size()));
    // With every part at the top level, every lap cuts the whole lawn but a sliver at its far end.
    if (GetParam().level == 4) {
        for (size_t lap = 0; lap < seen.cutPerLap.size(); ++lap)
            EXPECT_GE(seen.cutPerLap[lap], 0.99 * seen.tufts) << "lap " << lap + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hours, LaneSpacing,
    // Sixty frames a second cost the most: there a third of an hour, eight laps and more at the
    // lowest level and over a hundred at the top one, all alike.
    ::testing::Values(LaneCase{"Level0Fps60", 0, 60, 1200}, LaneCase{"Level1Fps60", 1, 60, 1200},
                      LaneCase{"Level2Fps60", 2, 60, 1200}, LaneCase{"Level3Fps60", 3, 60, 1200},
                      LaneCase{"Level4Fps60", 4, 60, 1200}, LaneCase{"Level0Fps10", 0, 10, 3600},
                      LaneCase{"Level1Fps10", 1, 10, 3600}, LaneCase{"Level2Fps10", 2, 10, 3600},
                      LaneCase{"Level3Fps10", 3, 10, 3600}, LaneCase{"Level4Fps10", 4, 10, 3600},
                      LaneCase{"Level0Fps5", 0, 5, 3600}, LaneCase{"Level1Fps5", 1, 5, 3600},
                      LaneCase{"Level2Fps5", 2, 5, 3600}, LaneCase{"Level3Fps5", 3, 5, 3600},
                      LaneCase{"Level4Fps5", 4, 5, 3600},
                      LaneCase{"EveryWidthFps10", 0, 10, 3600, Play::EveryWidth},
                      LaneCase{"TapsAndBoostsFps60", 2, 60, 600, Play::TapsAndBoosts},
                      LaneCase{"TapsAndBoostsFps5", 2, 5, 3600, Play::TapsAndBoosts}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace sim::test
