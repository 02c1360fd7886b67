/*
 * Each update takes the current goal and its progress from the data store, turns them into words,
 * a share and a finished flag, and hands them to Show, which alone changes the scene objects. A
 * click on the collect button goes to the store, and the next update shows whatever goal the store
 * then holds. Start registers that click under this object, and OnDestroy removes it by the same
 * key.
 */
#include "game/workshop/GoalView.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/data/DataManager.h"
#include "game/data/GoalRules.h"
#include "game/data/Words.h"
#include "game/feedback/Feedback.h"
#include "game/foundation/ShortAmount.h"
#include "game/workshop/HintCtr.h"
#include "game/workshop/LabelText.h"

#include <algorithm>

namespace game {

void GoalView::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "bar", bar);
    eng::Field(v, "fill", fill);
    eng::Field(v, "words", words);
    eng::Field(v, "collect", collect);
    eng::Field(v, "barWidth", barWidth);
}

std::string GoalView::Words(const std::string& goal, std::int32_t progress, std::int32_t target) {
    // The progress rounds down and the target up: an unfinished goal never reads as finished.
    return goal + "  " + ShortAmount(progress, Rounding::Down) + "/" + ShortAmount(target, Rounding::Up);
}

std::string GoalView::CollectWords(std::int32_t reward) {
    return Text("collect", {{"amount", ShortAmount(reward, Rounding::Down)}});
}

void GoalView::Start() {
    if (collect)
        if (auto* b = collect->GetComponent<eng::Button>()) b->onClick.Add([this] { Collect(); }, this);
    Update();
}

void GoalView::OnDestroy() {
    if (collect)
        if (auto* b = collect->GetComponent<eng::Button>()) b->onClick.RemoveAll(this);
}

void GoalView::Collect() {
    // The cue depends on the store's answer, so a click that collects nothing sends none.
    if (DataManager::Instance()->CollectGoal()) Feedback::Send(Cue::Buy);
}

void GoalView::Update() {
    DataManager& store = *DataManager::Instance();
    const std::optional<Goal> goal = store.goals.Current();
    // The tap hint stands as high as the money counter: the bar makes way while it shows.
    const HintCtr* hints = HintCtr::Current();
    // This also hides the collect button, even for a finished goal.
    if (!goal || (hints && hints->current() == Hint::Tap)) return Show(false, "", 0.0f, false, 0);
    // Capped at the target: 7 of 5 reads as 5/5 and the share stops at 1.
    const std::int32_t progress = std::min(store.goals.Progress(store.Levels()), goal->target);
    const float share = static_cast<float>(progress) / static_cast<float>(goal->target);
    const GoalWords said = GoalWordsOf(*goal);
    Show(true, Words(Text(said.key, {{"n", said.n}}), progress, goal->target), share,
         game::Finished(*goal, progress), goal->reward);
}

void GoalView::Show(bool any, const std::string& text, float share, bool finished, std::int32_t reward) {
    const int state = !any ? 0 : finished ? 2 : 1;
    // Called every frame, so unchanged values stop here. The initial state of -1 matches no real
    // one, so the first call gets through.
    if (state == _state && text == _text && share == _share) return;
    _state = state;
    _text = text;
    _share = share;
    if (bar) bar->SetActive(any);
    if (collect) collect->SetActive(finished);
    SetLabelText(words, text);
    if (finished) SetLabelText(collect, CollectWords(reward));
    if (fill) {
        // The fill grows from the bar's left end; an empty bar keeps a sliver so its end shows.
        const float f = std::max(share, 0.01f);
        eng::Transform& t = fill->transform();
        const eng::Vec3 p = t.localPosition();
        t.SetLocalScale(eng::Vec3(f, 1.0f, 1.0f));
        // Scaling works about the middle, so the fill shifts left by half the lost width: at share
        // 0.5 and width 720, x is -180 and the fill spans -360 to 0.
        t.SetLocalPosition(eng::Vec3(-barWidth * 0.5f * (1.0f - f), p.y, p.z));
    }
}

} // namespace game
