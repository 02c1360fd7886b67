#include "game/workshop/HintCtr.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/PortableMath.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextScale.h"
#include "game/data/DataManager.h"
#include "game/data/SaveCtr.h"
#include "game/data/Words.h"
#include "game/run/GameManager.h"
#include "game/run/PlayerCtr.h"
#include "game/workshop/BuyBtn.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/LabelText.h"
#include "game/workshop/ScreenLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace game {

namespace {

constexpr float kBob = 18.0f;            // pixels the hand bobs towards its target
constexpr float kClearance = 24.0f;      // pixels between a target's edge and the fingertip
constexpr float kMowerClearance = 60.0f; // pixels between the mower and a hint over the lawn
constexpr float kWordsAbove = 230.0f;    // pixels from a pointed-at point up to the words
constexpr float kDragSeconds = 1.6f;     // one demonstrated drag, then a short rest
constexpr float kButtonHalfH = 85.0f;    // the buy button's half height on the screen layer
constexpr float kTopLimit = 1900.0f;     // the words stay below the goal bar and the money counter
// The tap hint may stand higher: the goal bar makes way for it (GoalView) while it shows.
constexpr float kTapTopLimit = 1990.0f;
constexpr float kStopShort = 130.0f;    // a demonstrated drag ends this far before its target
constexpr float kTapAside = 300.0f;     // the tap hint points at grass beside the mower, not at it
constexpr float kScreenWidth = 1080.0f; // the hint layer's width in pixels
constexpr float kCharWidth = 0.5f;      // a character of the words, in font sizes
constexpr float kPadding = 60.0f;       // pixels of backdrop around the words

struct HintEntry {
    Hint hint;
    std::string_view key;   ///< where the store remembers the move
    std::string_view words; ///< the key of what the hint says in the strings table
};
constexpr HintEntry kEntries[] = {
    {Hint::Tap, HintCtr::kTapKey, "hint.tap"},
    {Hint::Buy, HintCtr::kBuyKey, "hint.buy"},
    {Hint::Upgrade, HintCtr::kUpgradeKey, "hint.upgrade"},
    {Hint::Merge, HintCtr::kMergeKey, "hint.merge"},
};

const HintEntry* EntryOf(Hint hint) {
    for (const HintEntry& e : kEntries)
        if (e.hint == hint) return &e;
    return nullptr;
}

std::string_view KeyOf(Hint hint) {
    const HintEntry* e = EntryOf(hint);
    return e ? e->key : std::string_view();
}

/// The mower's part levels added up: it rises exactly when a part goes onto the mower.
std::int32_t PartLevelSum(DataManager& dm) {
    std::int32_t sum = 0;
    for (PartType t :
         {PartType::DaoPian, PartType::ZhiJia, PartType::LunTai, PartType::TuiJinQi, PartType::YinQing})
        sum += dm.GetPartLvSav(t)->value();
    return sum;
}

/// The first slot whose part can go onto the mower, or -1.
int UpgradeSlot(const std::vector<ItemPanelCtr*>& slots) {
    DataManager& dm = *DataManager::Instance();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->itemPanelData.partType != PartType::None && dm.CanUpgrade(slots[i]->itemPanelData))
            return static_cast<int>(i);
    return -1;
}

/// The first two slots holding equal parts that can still merge (from, to), or (-1, -1).
std::pair<int, int> MergePair(const std::vector<ItemPanelCtr*>& slots) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const ItemPanelData& a = slots[i]->itemPanelData;
        if (a.partType == PartType::None || DataManager::CheckMaxLv(a.partType, a.lv)) continue;
        for (size_t j = i + 1; j < slots.size(); ++j) {
            const ItemPanelData& b = slots[j]->itemPanelData;
            if (b.partType == a.partType && b.lv == a.lv) return {static_cast<int>(j), static_cast<int>(i)};
        }
    }
    return {-1, -1};
}

// A transform changed only when it moves: a resting hint sends nothing to the GPU.
template <typename Get, typename Set>
void SetIfMoved(eng::Transform& t, const eng::Vec3& to, Get get, Set set) {
    const eng::Vec3 now = (t.*get)();
    if (std::fabs(now.x - to.x) + std::fabs(now.y - to.y) + std::fabs(now.z - to.z) > 1e-3f) (t.*set)(to);
}

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

bool HintCtr::Made(Hint hint) const {
    return _made[static_cast<size_t>(hint)];
}

void HintCtr::Remember(Hint hint) {
    if (Made(hint)) return;
    _made[static_cast<size_t>(hint)] = true;
    SaveCtr::Instance()->Set(KeyOf(hint), 1);
}

std::string HintCtr::WordsOf(Hint hint) {
    const HintEntry* e = EntryOf(hint);
    return e ? Text(e->words) : std::string();
}

void HintCtr::Start() {
    // Once more after the camera rigs: the mower and the camera move after the behaviours, and
    // the tap and buy hints, whose words stand over the lawn the mower crosses, make way for it
    // where this frame draws it; they are placed only then, once a frame. (The drag hints'
    // targets are found again at the next update.)
    _afterRigs = scene().runtime().AddStageWork(eng::FrameStage::CameraRig, [self = eng::Ref<HintCtr>(this)] {
        if (self && self->isActiveAndEnabled() && PlacedAfterRigs(self->_current))
            self->Show(self->_current, {});
    });
    for (Hint hint : {Hint::None, Hint::Tap, Hint::Buy, Hint::Upgrade, Hint::Merge}) {
        const std::string_view key = KeyOf(hint);
        // Anything but 1 (a missing or damaged value) counts as not made: a hint too many, never
        // lost.
        _made[static_cast<size_t>(hint)] = key.empty() || SaveCtr::Instance()->Get(key, 0) == 1;
    }
    DataManager& dm = *DataManager::Instance();
    _lastBuyTimes = dm.buyTimes.value();
    _lastLevels = PartLevelSum(dm);
    // A game saved before the hints existed has made these moves already.
    if (_lastBuyTimes > 1) {
        Remember(Hint::Tap);
        Remember(Hint::Buy);
    }
    if (_lastLevels > 0) Remember(Hint::Upgrade);
    if (GameManager* gm = GameManager::Instance()) _lastClickSpeed = gm->clickSpeed;
    _lastParts = -1;
    Show(Hint::None, {});
}

void HintCtr::NoticeMoves(const std::vector<ItemPanelCtr*>& slots) {
    DataManager& dm = *DataManager::Instance();
    if (GameManager* gm = GameManager::Instance()) {
        // The tap bonus only rises with a tap; it decays otherwise.
        if (gm->clickSpeed > _lastClickSpeed + 1e-4f) Remember(Hint::Tap);
        _lastClickSpeed = gm->clickSpeed;
    }
    if (dm.buyTimes.value() > _lastBuyTimes) Remember(Hint::Buy);
    _lastBuyTimes = dm.buyTimes.value();
    const std::int32_t levels = PartLevelSum(dm);
    if (levels > _lastLevels) Remember(Hint::Upgrade);
    _lastLevels = levels;
    // A merge leaves one part fewer in the grid and the same worth (a level-L part is worth
    // 2^(L-1) level-1 parts); a move keeps both, a purchase adds, a drop or a discard takes worth.
    std::int32_t parts = 0, worth = 0;
    for (ItemPanelCtr* slot : slots) {
        const ItemPanelData& d = slot->itemPanelData;
        if (d.partType == PartType::None || d.lv < 1 || d.lv > 16) continue;
        ++parts;
        worth += 1 << (d.lv - 1);
    }
    if (_lastParts >= 0 && parts < _lastParts && worth == _lastWorth) Remember(Hint::Merge);
    _lastParts = parts;
    _lastWorth = worth;
}

HintFacts HintCtr::Facts(const std::vector<ItemPanelCtr*>& slots) const {
    HintFacts f;
    f.tapped = Made(Hint::Tap);
    f.bought = Made(Hint::Buy);
    f.upgraded = Made(Hint::Upgrade);
    f.merged = Made(Hint::Merge);
    f.canUpgrade = UpgradeSlot(slots) >= 0;
    f.canMerge = MergePair(slots).first >= 0;
    if (BuyBtn* buy = BuyBtn::Instance(); buy && buy->object().activeInHierarchy())
        if (auto* button = buy->object().GetComponent<eng::Button>()) f.canBuy = button->interactable();
    return f;
}

bool HintCtr::OnHintLayer(const ScreenLayer& layer, const eng::Object& o, eng::Vec3& out) {
    const std::optional<eng::Vec3> p = layer.PointOf(o);
    if (p) out = *p;
    return p.has_value();
}

void HintCtr::Show(Hint hint, const std::vector<ItemPanelCtr*>& slots, bool place) {
    if (hint != _current) _clock = 0.0f;
    _current = hint;
    eng::Object* handObject = hand.Get();
    eng::Object* wordsObject = words.Get();
    // While the player carries a part the hand would cross it: the hint waits for the release.
    const bool shown = hint != Hint::None && !_carrying;
    if (handObject) handObject->SetActive(shown);
    if (wordsObject) wordsObject->SetActive(shown);
    if (!shown || !handObject || !wordsObject) return;
    float halfWidth = 0.0f;
    if (auto* label = wordsObject->GetComponentInChildren<eng::TextLabel>(true)) {
        if (std::string said = WordsOf(hint); label->text() != said) label->SetText(std::move(said));
        halfWidth = 0.5f * (kCharWidth * eng::ShownFontSize(*label) *
                                static_cast<float>(CharacterCount(label->text())) +
                            kPadding);
        // The backdrop (the words' first child, 100 pixels wide) is as wide as the words.
        if (wordsObject->transform().childCount() > 0) {
            eng::Transform& box = wordsObject->transform().GetChild(0);
            SetIfMoved(box, eng::Vec3(2.0f * halfWidth / 100.0f, 1.0f, 1.0f), &eng::Transform::localScale,
                       &eng::Transform::SetLocalScale);
        }
    }
    if (!place) return;

    // Where the fingertip goes, where it came from (a demonstrated drag), and the words.
    const ScreenLayer layer(object());
    eng::Vec3 target(0.0f), from(0.0f);
    bool drag = false, down = false;
    const float bob = kBob * 0.5f * (1.0f - eng::Cos(_clock * 6.0f));
    switch (hint) {
    case Hint::Tap: {
        eng::Object* lawn = tapArea.Get();
        if (!lawn || !OnHintLayer(layer, *lawn, target)) return Show(Hint::None, slots);
        // The follow camera keeps the mower near the middle of the lawn: point below and beside it.
        target += eng::Vec3(kTapAside * 0.8f, -kTapAside, 0.0f);
        target.y -= bob;
        break;
    }
    case Hint::Buy: {
        BuyBtn* buy = BuyBtn::Instance();
        if (!buy || !OnHintLayer(layer, buy->object(), target)) return Show(Hint::None, slots);
        // From above, pointing down, so the button stays in sight.
        target.y += kButtonHalfH + kClearance + bob;
        down = true;
        break;
    }
    case Hint::Upgrade: {
        const int i = UpgradeSlot(slots);
        PlayerCtr* player = PlayerCtr::Instance();
        if (i < 0 || !player || !OnHintLayer(layer, slots[static_cast<size_t>(i)]->object(), from) ||
            !OnHintLayer(layer, player->object(), target))
            return Show(Hint::None, slots);
        drag = true;
        break;
    }
    case Hint::Merge: {
        const auto [a, b] = MergePair(slots);
        if (a < 0 || !OnHintLayer(layer, slots[static_cast<size_t>(a)]->object(), from) ||
            !OnHintLayer(layer, slots[static_cast<size_t>(b)]->object(), target))
            return Show(Hint::None, slots);
        drag = true;
        break;
    }
    case Hint::None:
        return;
    }
    eng::Vec3 tip = target;
    if (drag) {
        // The finger stops short of the target, so the hand trailing below it never hides it.
        const eng::Vec3 path = target - from;
        const float length = std::sqrt(path.x * path.x + path.y * path.y);
        const eng::Vec3 end = length > kStopShort ? target - path * (kStopShort / length) : from;
        const float phase = std::fmod(_clock, kDragSeconds) / kDragSeconds;
        tip = from + (end - from) * Smooth(phase / 0.75f);
    }
    const float z = transform().position().z;
    eng::Transform& handT = handObject->transform();
    const eng::Quat turn = eng::QuatFromEuler(eng::Vec3(0.0f, 0.0f, down ? 180.0f : 0.0f));
    if (handT.localRotation() != turn) handT.SetLocalRotation(turn);
    // The words above the pointed-at point, or above the hand when it points down from above.
    // Above the mower, the words clear its blades, which reach forward, up the screen.
    // Over the grid, the words stand above the panel, clear of the trashcan and the buy button.
    // Over the lawn the tap hint's words stand just above the fingertip, a compact pair that
    // finds room beside a mower of any width.
    const float above = down || hint == Hint::Merge ? 1.6f * kWordsAbove
                        : hint == Hint::Upgrade     ? 2.0f * kWordsAbove
                                                    : 0.5f * kWordsAbove;
    float y = std::min(std::max(target.y, from.y) + above, TopLimit(hint));
    const float x = std::clamp(drag ? (from.x + target.x) * 0.5f : target.x, halfWidth + 20.0f,
                               kScreenWidth - halfWidth - 20.0f);
    if (hint == Hint::Tap) {
        // The mower's box grows with its row of blades: the hand and its words move up or down
        // together until they stand clear of it, so the hint never covers what it speeds up.
        const float shift = TapHintShift(layer, eng::Vec3(tip.x, tip.y + bob, z), eng::Vec3(x, y + bob, z));
        tip.y += shift;
        y += shift;
    } else {
        // The other hints point into the workshop or at the mower: only their words may move, and
        // only up, away from what the hint points at.
        y += WordsShift(layer, eng::Vec3(x, y, z));
    }
    SetIfMoved(handT, eng::Vec3(tip.x, tip.y, z), &eng::Transform::position, &eng::Transform::SetPosition);
    SetIfMoved(wordsObject->transform(), eng::Vec3(x, y, z), &eng::Transform::position,
               &eng::Transform::SetPosition);
}

std::optional<LayerBox> HintCtr::MowerKeepOff(const ScreenLayer& layer) {
    PlayerCtr* player = PlayerCtr::Instance();
    if (!player) return std::nullopt;
    const std::optional<LayerBox> mower = layer.BoxOf(_mowerParts.Of(player->object()));
    // The mower and the camera move after the hints in a frame: a wider margin than elsewhere.
    if (mower) return mower->Grown(kMowerClearance);
    return std::nullopt;
}

std::optional<LayerBox> HintCtr::BoxAt(const ScreenLayer& layer, const eng::Object& o, const eng::Vec3& at) {
    const std::optional<LayerBox> box = layer.BoxOf(o);
    if (!box) return std::nullopt;
    // The box as it will stand: it keeps its shape round the object's origin.
    const eng::Vec3 from = o.transform().position();
    const eng::Vec2 by(at.x - from.x, at.y - from.y);
    return LayerBox{box->min + by, box->max + by};
}

float HintCtr::TopLimit(Hint hint) {
    return hint == Hint::Tap ? kTapTopLimit : kTopLimit;
}

float HintCtr::WordsHighestShift(const LayerBox& w, Hint hint) {
    // The words' middle stays under the counter (and under the goal bar, but for the tap hint).
    return TopLimit(hint) + (w.max.y - w.min.y) * 0.5f - w.max.y;
}

float HintCtr::WordsShift(const ScreenLayer& layer, const eng::Vec3& wordsAt) {
    eng::Object* wordsObject = words.Get();
    const std::optional<LayerBox> keepOff = MowerKeepOff(layer);
    const std::optional<LayerBox> box = wordsObject ? BoxAt(layer, *wordsObject, wordsAt) : std::nullopt;
    if (!keepOff || !box) return 0.0f;
    // Bobbing included, whichever way the words bob.
    const LayerBox w = box->Grown(kBob);
    if (!w.Overlaps(*keepOff)) return 0.0f;
    // Above the mower, as far as the counter leaves room.
    return std::max(0.0f, std::min(keepOff->max.y - w.min.y, WordsHighestShift(*box, _current)));
}

float HintCtr::TapHintShift(const ScreenLayer& layer, const eng::Vec3& tip, const eng::Vec3& wordsAt) {
    eng::Object* handObject = hand.Get();
    eng::Object* wordsObject = words.Get();
    if (!handObject || !wordsObject) return 0.0f;
    const std::optional<LayerBox> keepOff = MowerKeepOff(layer);
    const std::optional<LayerBox> handBox = BoxAt(layer, *handObject, tip);
    const std::optional<LayerBox> wordsBox = BoxAt(layer, *wordsObject, wordsAt);
    if (!keepOff || !handBox || !wordsBox) return 0.0f;
    // Both boxes together, bobbing included.
    const LayerBox& h = *handBox;
    const LayerBox& w = *wordsBox;
    const LayerBox hint{glm::min(h.min, w.min) - eng::Vec2(0.0f, kBob), glm::max(h.max, w.max)};
    if (!hint.Overlaps(*keepOff)) {
        _tapSide = 0;
        return 0.0f;
    }
    // Below the mower or above it, whichever is nearer and leaves the hint over the lawn: above
    // `tapFloor` (the workshop's edge) and with the words under the counter.
    const float down = keepOff->min.y - hint.max.y, up = keepOff->max.y - hint.min.y;
    std::optional<LayerBox> floor;
    if (eng::Object* edge = tapFloor.Get()) floor = layer.BoxOf(*edge);
    const float lowest = floor ? floor->max.y + kClearance - hint.min.y : down;
    const float highest = WordsHighestShift(w, Hint::Tap);
    const bool downFits = down >= lowest, upFits = up <= highest;
    // The side taken stays while it fits, so the hint does not hop as the mower drives past.
    int side = 0;
    if (_tapSide < 0 && downFits)
        side = -1;
    else if (_tapSide > 0 && upFits)
        side = 1;
    else if (downFits != upFits)
        side = downFits ? -1 : 1;
    else
        side = -down < up ? -1 : 1;
    _tapSide = side;
    // Without room on either side, clear of the mower still comes first: the hand's cuff may
    // dip over the workshop's edge, while the words never go above the counter.
    if (side < 0) return down;
    return upFits ? up : std::max(0.0f, std::min(up, highest));
}

std::vector<ItemPanelCtr*> HintCtr::ActiveSlots() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->inputPanel || !gm->inputPanel->activeInHierarchy()) return {};
    std::vector<ItemPanelCtr*> slots = _slots.Of(*gm->inputPanel);
    std::erase_if(slots, [](const ItemPanelCtr* s) { return !s->object().activeInHierarchy(); });
    return slots;
}

void HintCtr::Update() {
    // Once every move is known there is nothing left to teach, in this run or any later one.
    if (Made(Hint::Tap) && Made(Hint::Buy) && Made(Hint::Upgrade) && Made(Hint::Merge)) {
        Show(Hint::None, {});
        SetUpdates(false);
        return;
    }
    const std::vector<ItemPanelCtr*> slots = ActiveSlots();
    _carrying =
        std::any_of(slots.begin(), slots.end(), [](const ItemPanelCtr* s) { return s->gestureActive(); });
    NoticeMoves(slots);
    _clock += time().unscaledDeltaTime;
    const Hint hint = ChooseHint(Facts(slots));
    Show(hint, slots, !PlacedAfterRigs(hint));
}

void HintCtr::OnDestroy() {
    scene().runtime().RemoveStageWork(std::exchange(_afterRigs, {}));
}

void HintCtr::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "hand", hand);
    eng::Field(v, "words", words);
    eng::Field(v, "tapArea", tapArea);
    eng::Field(v, "tapFloor", tapFloor);
}

} // namespace game
