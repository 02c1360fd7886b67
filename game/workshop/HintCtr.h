// The first-time hints on the screen: a drawn hand and a few words that show a new player each
// move once (tap the lawn, buy, drop a part on the mower, merge two equal parts). A move made once
// is remembered in the store, so its hint never comes back, also after a restart. The hand points
// at its target from beside it and the words stand clear of it.
#pragma once

#include "engine/core/Refs.h"
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "game/data/StoredKeys.h"
#include "game/foundation/MonoSingleBase.h"
#include "game/workshop/ComponentsBelow.h"
#include "game/workshop/HintRules.h"
#include "game/workshop/ScreenLayer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ItemPanelCtr;

class HintCtr final : public MonoSingleBase<HintCtr> {
public:
    static constexpr const char* kClassName = "HintCtr";
    /// Store keys (32-bit integers, 1 once the move was made).
    static constexpr std::string_view kTapKey = SaveKeys::kHintTap;
    static constexpr std::string_view kBuyKey = SaveKeys::kHintBuy;
    static constexpr std::string_view kUpgradeKey = SaveKeys::kHintUpgrade;
    static constexpr std::string_view kMergeKey = SaveKeys::kHintMerge;

    // ---- Designer fields (objects of the hint's own screen layer) ----
    eng::ObjectRef hand;    ///< the drawn hand; its fingertip is the object's origin, pointing up
    eng::ObjectRef words;   ///< the words: a text label on the object or below it
    eng::ObjectRef tapArea; ///< the part of the lawn that takes taps; the tap hint points at it
    /// What the tap hint stays above when it makes way for the mower (the workshop's top edge);
    /// may be empty.
    eng::ObjectRef tapFloor;

    /// The hints of the running scene, or nullptr when it has none (not logged: a scene may).
    static HintCtr* Current() { return Woken(); }
    /// The hint shown now.
    Hint current() const { return _current; }
    /// Whether the move of `hint` was made once (as the store held it at the start, and since).
    bool Made(Hint hint) const;
    /// The words of a hint, in the language in use.
    static std::string WordsOf(Hint hint);

    void Fields(eng::FieldVisitor& v) override;

protected:
    void OnAwake() override {}
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Remember(Hint hint);
    /// The workshop's slots that are active now, in the grid's order (none while it is hidden).
    std::vector<ItemPanelCtr*> ActiveSlots();
    void NoticeMoves(const std::vector<ItemPanelCtr*>& slots);
    HintFacts Facts(const std::vector<ItemPanelCtr*>& slots) const;
    /// Shows `hint` (or hides the hints for None) and places it; with `place` false it is shown
    /// with its words but placed later (after the camera rigs).
    void Show(Hint hint, const std::vector<ItemPanelCtr*>& slots, bool place = true);
    /// Whether `hint` is placed once a frame after the camera rigs rather than at the update.
    static bool PlacedAfterRigs(Hint hint) { return hint == Hint::Tap || hint == Hint::Buy; }
    /// How far up (positive) or down the tap hint, its fingertip at `tip` and its words at
    /// `wordsAt`, must go to stand clear of the mower and its blades (0 when it is clear already,
    /// or when the mower or the hint is not drawn).
    float TapHintShift(const ScreenLayer& layer, const eng::Vec3& tip, const eng::Vec3& wordsAt);
    /// How far up the words of another hint, at `wordsAt`, go to stand clear of the mower, as
    /// far as the counter leaves room (0 when clear already, or not drawn).
    float WordsShift(const ScreenLayer& layer, const eng::Vec3& wordsAt);
    /// The mower's box on the hint's layer with the margin a hint keeps from it, if drawn.
    std::optional<LayerBox> MowerKeepOff(const ScreenLayer& layer);
    /// The box of `o` on the hint's layer once its origin stands at `at`, if drawn.
    static std::optional<LayerBox> BoxAt(const ScreenLayer& layer, const eng::Object& o, const eng::Vec3& at);
    /// The highest the middle of the words of `hint` may stand.
    static float TopLimit(Hint hint);
    /// The most the words of box `w` of `hint` may go up: their middle stays under `TopLimit`.
    static float WordsHighestShift(const LayerBox& w, Hint hint);
    /// A point of `o` on the hint's layer; false when no camera sees both.
    static bool OnHintLayer(const ScreenLayer& layer, const eng::Object& o, eng::Vec3& out);

    eng::StageWorkId _afterRigs; ///< the placement once more after the camera rigs
    Hint _current = Hint::None;
    float _lastClickSpeed = 0.0f;
    std::int32_t _lastBuyTimes = 0;
    std::int32_t _lastLevels = 0;
    std::int32_t _lastParts = 0;
    std::int32_t _lastWorth = 0;
    float _clock = 0.0f;    ///< seconds the current hint has shown, for its motion
    bool _carrying = false; ///< a part is being carried: the hint is hidden meanwhile
    int _tapSide = 0;       ///< where the tap hint made way for the mower: -1 below it, 1 above, 0 not
    /// The moves made, by hint: read from the store once at the start (a progress reset restarts
    /// the scene), then written through, so the frames do not read the store.
    std::array<bool, 5> _made{};
    ComponentsBelow<eng::Renderer> _mowerParts; ///< what the mower draws
    ComponentsBelow<ItemPanelCtr> _slots;       ///< the workshop's slots
};

} // namespace game
