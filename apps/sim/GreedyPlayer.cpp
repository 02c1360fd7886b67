/*
 * Plays the game by itself, one decision per Step. Step tries its moves in a fixed order and stops
 * at the first that makes a gesture. Each move reads the game's state directly to decide, then
 * acts through screen points and gestures, and returns false if it has nothing to do or can't
 * reach its target. Callbacks fire once the state shows that the gesture worked, so callers should
 * set them before stepping. Scene objects are looked up anew for each move, since starting a new
 * lawn replaces the scene.
 */
#include "apps/sim/GreedyPlayer.h"

#include "apps/sim/Simulator.h"
#include "engine/ui/Button.h"
#include "game/data/DataManager.h"
#include "game/run/GameManager.h"
#include "game/workshop/BuyBtn.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/WelcomeBack.h"

#include <optional>
#include <string>
#include <vector>

namespace sim {

namespace {

// Empty while the workshop is hidden, so mounting and merging then find nothing to do. A position
// in this list is also used as the slot's target name for gestures, so its order must match
// theirs.
std::vector<game::ItemPanelCtr*> Slots() {
    game::GameManager* gm = game::GameManager::Instance();
    if (!gm || !gm->inputPanel || !gm->inputPanel->activeInHierarchy()) return {};
    return gm->inputPanel->GetComponentsInChildren<game::ItemPanelCtr>();
}

} // namespace

bool GreedyPlayer::Done() const {
    game::DataManager& dm = *game::DataManager::Instance();
    for (game::PartType t : {game::PartType::DaoPian, game::PartType::ZhiJia, game::PartType::LunTai,
                             game::PartType::TuiJinQi, game::PartType::YinQing})
        if (!dm.CheckMaxLv(t)) return false;
    return true;
}

bool GreedyPlayer::TryCollectAway() {
    // The game waits while the welcome back shows: nothing else can be done before it is taken.
    auto* welcome = _sim.session().runtime().scene().FindObjectOfType<game::WelcomeBack>();
    // Read before the tap, because the offer is gone once it is paid and the callback still needs
    // the amount.
    const std::optional<std::int32_t> offered = welcome ? welcome->offered() : std::nullopt;
    if (!offered) return false;
    auto p = _sim.gestures().ScreenPointOf("away");
    if (!p) return false;
    _sim.gestures().Tap(*p);
    if (OnCollectAway && !welcome->offered()) OnCollectAway(*offered);
    return true;
}

bool GreedyPlayer::TryCollectGoal() {
    auto p = _sim.gestures().ScreenPointOf("goal"); // shown once the goal is finished
    if (!p) return false;
    game::DataManager& dm = *game::DataManager::Instance();
    // The tap moves the index on if the goal was collected. Comparing it with this value tells a
    // real collection from a tap that did nothing.
    const int before = dm.goals.goalIndex.value();
    _sim.gestures().Tap(*p);
    if (OnCollectGoal && dm.goals.goalIndex.value() != before) OnCollectGoal();
    return true;
}

bool GreedyPlayer::TryNewLawn() {
    if (!Done()) return false;
    auto p = _sim.gestures().ScreenPointOf("new-lawn");
    if (!p) return false;
    _sim.gestures().Tap(*p); // "Sure? Tap again"
    game::GameSession& session = _sim.session();
    // The restart count is how success is recognised after the second tap.
    const int restarts = session.restarts();
    // The second tap's frame, as long as the first's, is the lawn's last: the game restarts at its end.
    const eng::Time& time = session.runtime().time();
    // Worked out before the second tap because the restart brings a new clock. At time 100 with a
    // frame of 0.02 the lawn ended at 100.02.
    const double ended = time.time + static_cast<double>(time.deltaTime);
    _sim.gestures().Tap(*p);
    if (OnNewLawn && session.restarts() != restarts) OnNewLawn(ended);
    return true;
}

bool GreedyPlayer::TryMount() {
    game::DataManager& dm = *game::DataManager::Instance();
    const auto slots = Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto& d = slots[i]->itemPanelData;
        // Takes the first slot whose part the mower can use, not the best one; later steps mount
        // the rest.
        if (d.partType == game::PartType::None || !dm.CanUpgrade(d)) continue;
        auto from = _sim.gestures().ScreenPointOf(std::to_string(i));
        auto to = _sim.gestures().ScreenPointOf("lawn");
        if (!from || !to) return false;
        _sim.gestures().Drag(*from, *to);
        return true;
    }
    return false;
}

bool GreedyPlayer::TryMerge() {
    const auto slots = Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto& a = slots[i]->itemPanelData;
        if (a.partType == game::PartType::None || game::DataManager::CheckMaxLv(a.partType, a.lv)) continue;
        // Starting after i looks at each pair once and drags the later slot onto the earlier.
        for (size_t j = i + 1; j < slots.size(); ++j) {
            const auto& b = slots[j]->itemPanelData;
            if (b.partType != a.partType || b.lv != a.lv) continue;
            auto from = _sim.gestures().ScreenPointOf(std::to_string(j));
            auto to = _sim.gestures().ScreenPointOf(std::to_string(i));
            if (!from || !to) return false;
            // Must be computed before the drag: `a` refers to the slot's live data, which the
            // merge changes. Two parts of level 2 should leave level 3 in slot i.
            const int merged = a.lv + 1;
            _sim.gestures().Drag(*from, *to);
            if (OnMerge && slots[i]->itemPanelData.lv == merged) OnMerge();
            return true;
        }
    }
    return false;
}

bool GreedyPlayer::TryBuy() {
    game::BuyBtn* buy = game::BuyBtn::Instance();
    if (!buy || !buy->object().activeInHierarchy()) return false;
    auto* button = buy->object().GetComponent<eng::Button>();
    if (!button || !button->interactable()) return false;
    game::GameManager* gm = game::GameManager::Instance();
    if (!gm || !gm->CanAddItem()) return false; // a full grid: merge or mount first
    auto p = _sim.gestures().ScreenPointOf("buy");
    if (!p) return false;
    _sim.gestures().Tap(*p);
    return true;
}

bool GreedyPlayer::TryDiscard() {
    game::GameManager* gm = game::GameManager::Instance();
    if (!gm || gm->CanAddItem()) return false;
    // A full grid with nothing to merge or mount: the part furthest below the mower's level goes.
    game::DataManager& dm = *game::DataManager::Instance();
    const auto slots = Slots();
    int worst = -1;
    // Larger than any level difference, so the first part found replaces it.
    int worstMargin = 1 << 30;
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto& d = slots[i]->itemPanelData;
        if (d.partType == game::PartType::None) continue;
        // A level 1 part against a mower part at 3 gives -2 and goes before a level 2 part against
        // 2, which gives 0. On a tie the earlier slot is thrown away.
        const int margin = d.lv - dm.GetPartLvSav(d.partType)->value();
        if (margin < worstMargin) {
            worstMargin = margin;
            worst = static_cast<int>(i);
        }
    }
    if (worst < 0) return false;
    auto from = _sim.gestures().ScreenPointOf(std::to_string(worst));
    auto to = _sim.gestures().ScreenPointOf("trash");
    if (!from || !to) return false;
    _sim.gestures().Drag(*from, *to);
    return true;
}

void GreedyPlayer::Step() {
    // The order matters: || stops at the first success, so one step makes one move, and a merge or
    // mount is preferred to buying more.
    if (TryCollectAway() || TryCollectGoal() || TryNewLawn() || TryMount() || TryMerge() || TryBuy()) return;
    // A full grid disables the button: the player makes room once the price is covered.
    if (game::BuyBtn* buy = game::BuyBtn::Instance(); buy && buy->object().activeInHierarchy()) {
        const int money = game::DataManager::Instance()->TokenSav.GetSav(game::TokenType::Money).value();
        if (buy->cost <= static_cast<float>(money) && TryDiscard()) return;
    }
    // Otherwise play on, tapping the lawn every half second as a player would now and then.
    if (++_stepsSinceTap >= 30) {
        _stepsSinceTap = 0;
        _sim.gestures().Tap(*_sim.gestures().ScreenPointOf("lawn"));
        return;
    }
    _sim.session().Frame();
}

} // namespace sim
