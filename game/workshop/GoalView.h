// The goal bar under the money counter: the current goal's words with its progress ("Buy 2 parts
// 1/2") over a bar that fills as it comes on, and, once the goal is finished, a button over it
// that collects the reward ("Collect 30$"). Nothing shows while there is no goal, nor while the
// first-time tap hint shows (its words may stand as high as the money counter).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"

#include <cstdint>
#include <string>

namespace game {

class GoalView final : public eng::Behaviour {
public:
    eng::ObjectRef bar;      ///< the backdrop, the words and the fill; shown while there is a goal
    eng::ObjectRef fill;     ///< a box as wide as the bar, scaled along x to the progress
    eng::ObjectRef words;    ///< its text label shows the goal and its progress
    eng::ObjectRef collect;  ///< a button with a text label below it, shown while the goal is finished
    float barWidth = 720.0f; ///< the fill's width at full progress, HUD units

    void Fields(eng::FieldVisitor& v) override;

    /// The bar's words: the goal and "progress/target".
    static std::string Words(const std::string& goal, std::int32_t progress, std::int32_t target);
    /// The collect button's words for `reward`.
    static std::string CollectWords(std::int32_t reward);

    /// Collects the finished goal's reward (the collect button's click).
    void Collect();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(bool any, const std::string& text, float share, bool finished, std::int32_t reward);

    std::string _text;
    float _share = -1.0f;
    int _state = -1; ///< 0 no goal, 1 under way, 2 finished (what is shown now)
};

} // namespace game
