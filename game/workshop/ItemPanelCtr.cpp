#include "game/workshop/ItemPanelCtr.h"

#include "engine/anim/AnimationCurve.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/DataManager.h"
#include "game/data/Require.h"
#include "game/feedback/Feedback.h"
#include "game/foundation/ExtentionFun.h"
#include "game/run/PlayerCtr.h"
#include "game/workshop/BuyBtn.h"
#include "game/workshop/DropRules.h"
#include "game/workshop/InputPanelCtr.h"
#include "game/workshop/RefundRules.h"
#include "game/workshop/RefusalView.h"
#include "game/workshop/Trashcan.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace game {

namespace {

constexpr float kBackDur = 0.25f;     // seconds of the return to rest size
constexpr float kSettleDur = 0.23f;   // seconds of a moved or discarded art settling
constexpr float kShrinkDur = 0.1f;    // seconds of a discarded art shrinking away
constexpr float kArtPopFrom = 1.3f;   // a new part's art starts this much larger
constexpr float kArtPopDur = 0.35f;   // and settles over this many seconds
constexpr float kPressFrom = 0.9f;    // the pressed part dips to this size
constexpr float kPressTo = 1.2f;      // and is held at this size while dragged
constexpr float kAfterLanding = 0.2f; // seconds from the landing to the level change
constexpr float kDiscardDestroy = 0.1f;
constexpr float kRefuseShakeDur = 0.3f;          // seconds of a refused part's shake
const eng::Vec3 kRefuseShake{0.05f, 0.0f, 0.0f}; // sideways, in the panel's units (a slot is 0.4)

/// Shapes `tween` by `curve`; a curve without keys would hold the tween at its start, so the
/// standard out-back easing stands in for it.
void EaseByCurveOrOutBack(eng::TweenHandle& tween, const eng::AnimationCurve& curve) {
    if (curve.Empty())
        tween.SetEase(eng::Ease::OutBack);
    else
        tween.SetEase(curve);
}

/// The flat-art template of `partType` at `lv`, or nullptr (a missing type is logged by the
/// configuration). Throws std::out_of_range naming `lv` past the configured levels.
eng::Object* FlatArtTemplate(PartType partType, std::int32_t lv) {
    const GameConfig::InputItemData* item = RequireConfig().inputCtrConfig.GetItem(partType);
    return item ? item->_data.GetTemplate(lv) : nullptr;
}

/// The mower anchor a part of `partType` lands on.
eng::Transform& AnchorOf(PlayerCtr& player, PartType partType) {
    const eng::ObjectRef* anchor = nullptr;
    const char* name = "";
    switch (partType) {
    case PartType::DaoPian:
        anchor = &player.daoPianPos, name = "daoPianPos";
        break;
    case PartType::ZhiJia:
        anchor = &player.zhiJiaPos, name = "zhiJiaPos";
        break;
    case PartType::LunTai:
    case PartType::TuiJinQi:
    case PartType::YinQing:
        anchor = &player.centerPos, name = "centerPos";
        break;
    default:
        throw std::out_of_range("partType: no mower anchor for part type " + EnumName(partType));
    }
    if (!*anchor) throw std::runtime_error(std::string(name) + ": the mower has no such anchor");
    return (*anchor)->transform();
}

/// `world` in the space of `t`'s parent (world space at the top level).
eng::Vec3 InParentSpace(const eng::Transform& t, const eng::Vec3& world) {
    return t.parent() ? t.parent()->InverseTransformPoint(world) : world;
}

MowerLevels StoredLevels(DataManager& dm) {
    MowerLevels levels{};
    for (PartType t : EnumTraits<PartType>::members)
        if (t != PartType::None) levels.at(static_cast<std::size_t>(t)) = dm.GetPartLvSav(t)->value();
    return levels;
}

std::string ReasonOf(const Drop& drop) {
    switch (drop.refusal) {
    case Refusal::TopLevel:
        return RefusalView::TopLevel();
    case Refusal::OnlyEqual:
        return RefusalView::OnlyEqual();
    case Refusal::LevelAlready:
        return RefusalView::LevelAlready(drop.mowerLv);
    case Refusal::None:
        break;
    }
    return {};
}

void DestroyLater(const eng::ObjectRef& ref, float seconds) {
    RequireTweens().DelayedCall(
        seconds,
        [ref] {
            if (eng::Object* o = ref.Get()) o->scene().Destroy(*o);
        },
        true);
}

/// The jump of a part's 3D copy (nullptr: none configured) onto its mower anchor, and what its
/// landing brings: the copy goes, a thruster or engine replays the mower's upgrade effect, and a
/// moment later the part's level is set.
void FlyOntoMower(eng::Object* copy, const ItemPanelData& part, const GameConfig::InputCtrConfig& input) {
    const eng::ObjectRef copyRef(copy);
    auto landed = [copyRef, part] {
        if (eng::Object* c = copyRef.Get()) {
            c->SetActive(false);
            DestroyLater(copyRef, kAfterLanding);
        }
        if (part.partType == PartType::TuiJinQi || part.partType == PartType::YinQing)
            if (PlayerCtr* p = PlayerCtr::Instance()) p->PlayUpgradeEffect();
        RequireTweens().DelayedCall(
            kAfterLanding, [part] { DataManager::Instance()->LandDrop(part); }, true);
    };
    if (copy)
        RequireTweens()
            .LocalJump(*copy, eng::Vec3(0.0f), input.jumpPower, 1, input.jumpDur, false)
            .OnComplete(std::move(landed));
    else // no 3D model configured: the level still follows after the jump's time
        RequireTweens().DelayedCall(input.jumpDur, std::move(landed), false);
}

/// A discarded part's art (nullptr: none) settling into the trashcan and shrinking away, then
/// the refund step: the art goes, and the refund noted as `owed` is paid, priced now for a part
/// of level `lv`, and shown on the counter.
void ShrinkAwayAndRefund(eng::Object* art, std::optional<std::int32_t> owed, std::int32_t lv) {
    const eng::ObjectRef artRef(art);
    auto refundStep = [artRef, owed, lv] {
        if (eng::Object* a = artRef.Get()) {
            a->SetActive(false);
            DestroyLater(artRef, kDiscardDestroy);
        }
        if (!owed) return;
        const BuyBtn* buyNow = BuyBtn::Instance();
        const std::int32_t refund = buyNow ? DecideRefund(buyNow->INTCost(), lv) : *owed;
        if (Trashcan* can = Trashcan::Instance()) can->PlayCount(refund);
        DataManager::Instance()->PayRefund(*owed, refund);
    };
    if (art) {
        eng::TweenSystem& tw = RequireTweens();
        tw.CreateSequence()
            .Append(tw.Scale(*art, 1.0f, kSettleDur))
            .Join(tw.LocalMove(*art, eng::Vec3(0.0f), kSettleDur, false))
            .Append(tw.Scale(*art, 0.0f, kShrinkDur))
            .AppendCallback(std::move(refundStep));
    } else {
        RequireTweens().DelayedCall(kSettleDur + kShrinkDur, std::move(refundStep), false);
    }
}

/// Leaves out the pieces of the blade model that only the mower shows.
void HideMowerOnlyBladePieces(eng::Transform& blade) {
    if (blade.childCount() <= 1) return;
    eng::Transform& first = blade.GetChild(0);
    if (first.childCount() > 0) first.GetChild(0).object().SetActive(false);
    if (first.childCount() > 2) {
        first.GetChild(2).SetLocalScale(eng::Vec3(1.0f));
        first.GetChild(2).SetLocalPosition(eng::Vec3(0.0f));
    }
    blade.GetChild(1).object().SetActive(false);
}

} // namespace

// ---- Record and look ----

ItemCtr& ItemPanelCtr::Item() const {
    if (!itemCtr) throw std::runtime_error("itemCtr: the slot " + object().name() + " has no item holder");
    return *itemCtr;
}

eng::Transform& ItemPanelCtr::Holder() const {
    return Item().transform();
}
eng::Transform& ItemPanelCtr::Model() const {
    return Item().modelTransform();
}
eng::Transform& ItemPanelCtr::Model3D() const {
    return Item().model3DTransform();
}

eng::Object* ItemPanelCtr::Art() const {
    const eng::Transform& m = Model();
    return m.childCount() > 0 ? &m.GetChild(0).object() : nullptr;
}

bool ItemPanelCtr::IsOwnCollider(const eng::Object* hit) const {
    return hit && collider && &collider->object() == hit;
}

void ItemPanelCtr::Empty() {
    itemPanelData = ItemPanelData{PartType::None, -1};
}

void ItemPanelCtr::StopModelTweens() {
    if (!itemCtr || !itemCtr->model) return;
    RequireTweens().Kill(*itemCtr->model);
    // A refusal's shake stopped midway would leave the art off the centre of its slot for good.
    itemCtr->model->transform().SetLocalPosition(eng::Vec3(0.0f));
}

void ItemPanelCtr::PopModel(float from, float to) {
    const GameConfig::InputCtrConfig& input = RequireConfig().inputCtrConfig;
    StopModelTweens();
    eng::TweenHandle pop = RequireTweens().Scale(Model().object(), to, input.outBackDur);
    pop.From(from);
    EaseByCurveOrOutBack(pop, input.outBackCurve);
}

void ItemPanelCtr::SetData(const ItemPanelData& d) {
    itemPanelData = d;
    eng::Object* prefab = FlatArtTemplate(d.partType, d.lv);
    if (!prefab) return;
    eng::Object& art = scene().Instantiate(*prefab, &Model());
    art.SetActive(false);
    ExtentionFun::Reset(art.transform());
    art.SetActive(true);
    RequireTweens().Scale(art, 1.0f, kArtPopDur).From(kArtPopFrom).SetEase(eng::Ease::OutBack);
}

void ItemPanelCtr::Refresh() {
    Item().ClearModel();
    // An empty slot has no art to build.
    if (itemPanelData.partType == PartType::None) return;
    eng::Object* prefab = FlatArtTemplate(itemPanelData.partType, itemPanelData.lv);
    if (!prefab) return;
    eng::Object& art = scene().Instantiate(*prefab, &Model());
    ExtentionFun::Reset(art.transform());
}

void ItemPanelCtr::MergeData(const ItemPanelData& data) {
    itemPanelData = data;
}

void ItemPanelCtr::SaveGrid() const {
    // A slot outside any panel (a lone test slot) has no grid to save.
    if (const InputPanelCtr* panel = object().GetComponentInParent<InputPanelCtr>()) panel->SaveGrid();
}

bool ItemPanelCtr::IsFree() const {
    return itemCtr && itemCtr->model && itemCtr->model->transform().childCount() == 0;
}

void ItemPanelCtr::TakeBoughtPart(const ItemPanelData& part) {
    SetData(part);
    SaveGrid();
}

bool ItemPanelCtr::partShown() const {
    if (_gesture || itemPanelData.partType == PartType::None || !itemCtr || !itemCtr->model) return false;
    const eng::Transform& model = Model();
    return model.object().activeInHierarchy() && model.childCount() > 0;
}

void ItemPanelCtr::Show3d(bool is3D) {
    eng::Object& model = Model().object();
    eng::Object& model3D = Model3D().object();
    if (!is3D) {
        model3D.SetActive(false);
        if (!model.activeSelf()) {
            model.SetActive(true);
            ExtentionFun::Reset(model.transform());
        }
        return;
    }
    if (model.activeSelf()) model.SetActive(false);
    if (model3D.transform().childCount() == 0) Build3dCopy();
    model3D.SetActive(true);
}

void ItemPanelCtr::Build3dCopy() {
    const GameConfig& config = RequireConfig();
    eng::Object* prefab = config.mowerConfig.GetPartModel3d(itemPanelData.partType, itemPanelData.lv);
    if (!prefab) return;
    eng::Object& copy = scene().Instantiate(*prefab);
    copy.SetActive(false);
    eng::Transform& t = copy.transform();
    ExtentionFun::Reset(t);
    const GameConfig::InputCtrConfig& input = config.inputCtrConfig;
    const float s = itemPanelData.partType == PartType::LunTai    ? input.model3DArtScale_LunTai
                    : itemPanelData.partType == PartType::YinQing ? input.model3DArtScale_YinQing
                                                                  : input.model3DArtScale;
    t.SetLocalScale(eng::Vec3(s));
    // Keeping the world pose makes `s` the copy's world scale, upright whatever the holder's turn.
    t.SetParent(&Model3D(), true);
    t.SetLocalPosition(eng::Vec3(0.0f));
    if (itemPanelData.partType == PartType::DaoPian) HideMowerOnlyBladePieces(t);
    copy.SetActive(true);
    if (_gesture) DrawCarried(true);
}

// ---- Gesture ----

void ItemPanelCtr::Start() {
    collider = eng::Ref<eng::TriggerVolume>();
    for (eng::TriggerVolume* v : object().GetComponentsInChildren<eng::TriggerVolume>(true))
        if (v->pickable) {
            collider = eng::Ref<eng::TriggerVolume>(v);
            break;
        }
    itemTargetLocalPos = eng::Vec3(0.0f);
}

void ItemPanelCtr::Update() {
    if (!itemCtr) return;
    eng::Transform& holder = itemCtr->transform();
    const eng::Vec3 p = holder.localPosition();
    holder.SetLocalPosition(p + (itemTargetLocalPos - p) * 0.5f);
}

void ItemPanelCtr::OnPointerDown(const eng::PointerEventData& e) {
    // A gesture on an empty slot has nothing to carry.
    _gesture = itemPanelData.partType != PartType::None && itemCtr;
    if (!_gesture) return;
    offset = InParentSpace(Holder(), e.worldPosition);
    PopModel(kPressFrom, kPressTo);
    DrawCarried(true);
}

void ItemPanelCtr::DrawCarried(bool carried) {
    if (itemCtr && itemCtr->shadow) itemCtr->shadow->SetActive(carried);
    if (!carried) {
        for (const auto& [ref, layer] : _carriedLayers)
            if (eng::Object* o = ref.Get()) o->SetLayer(layer);
        _carriedLayers.clear();
        return;
    }
    if (!itemCtr || dragLayer < 0) return;
    // Each object keeps the layer it had before (the 3D model is the lawn camera's).
    std::vector<eng::Transform*> open{&Holder()};
    while (!open.empty()) {
        eng::Transform& t = *open.back();
        open.pop_back();
        eng::Object& o = t.object();
        const bool noted = std::any_of(_carriedLayers.begin(), _carriedLayers.end(),
                                       [&o](const auto& entry) { return entry.first.Get() == &o; });
        if (!noted) _carriedLayers.emplace_back(eng::ObjectRef(&o), o.layer());
        o.SetLayer(static_cast<std::uint8_t>(dragLayer));
        for (std::size_t i = 0; i < t.childCount(); ++i)
            open.push_back(&t.GetChild(i));
    }
}

eng::Vec3 ItemPanelCtr::FingerLift(const eng::PointerEventData& e) const {
    // Up the screen by a finger's width, measured in pixels of the camera that draws the slot at
    // the depth of the point under the finger: the finger would hide the part otherwise.
    for (eng::Camera* cam : eng::CameraRegistry::AllByDepth(scene())) {
        if (!cam->Sees(object())) continue;
        const float depth = cam->WorldToScreenPoint(e.worldPosition).z;
        const float lift = kFingerLift * cam->screenSize().y;
        return cam->ScreenToWorldPoint(eng::Vec3(e.position.x, e.position.y + lift, depth)) -
               cam->ScreenToWorldPoint(eng::Vec3(e.position.x, e.position.y, depth));
    }
    return eng::Vec3(0.0f);
}

void ItemPanelCtr::OnDrag(const eng::PointerEventData& e) {
    if (!_gesture) return;
    const eng::Object* hit = e.currentObject.Get();
    // Over nothing there is no point to follow; the part waits where it is.
    if (!hit) return;
    itemTargetLocalPos = InParentSpace(Holder(), e.worldPosition + FingerLift(e)) - offset;
    if (!IsOwnCollider(hit)) Show3d(hit->CompareTag(kGroundTag));
}

DropTarget ItemPanelCtr::TargetOf(const eng::Object* hit, const ItemPanelCtr* slot) const {
    DropTarget target;
    // Anything else of the slot's own hierarchy counts as the slot itself.
    target.ownSlot = !hit || IsOwnCollider(hit) || slot == this;
    if (slot && slot != this) target.slot = slot->itemPanelData;
    target.lawn = hit && hit->CompareTag(kGroundTag);
    target.trashcan = hit && hit->CompareTag(kTrashCanTag);
    return target;
}

void ItemPanelCtr::OnPointerUp(const eng::PointerEventData& e) {
    if (!_gesture) return;
    _gesture = false;
    DrawCarried(false);
    // Whatever the drop changes (slots, levels, money) is saved as one step.
    SaveCtr::Step step;
    eng::Object* hit = e.currentObject.Get();
    ItemPanelCtr* slot = hit && !IsOwnCollider(hit) ? hit->GetComponentInParent<ItemPanelCtr>() : nullptr;
    DataManager& dm = *DataManager::Instance();
    const Drop drop = DecideDrop(itemPanelData, TargetOf(hit, slot), StoredLevels(dm), dm.pendingDrops());
    switch (drop.outcome) {
    case DropOutcome::Back:
        return Back();
    case DropOutcome::Move:
        return Move(*slot);
    case DropOutcome::Merge:
        return Merge(*slot);
    case DropOutcome::Upgrade:
        return Upgrade();
    case DropOutcome::Discard:
        return Discard(*hit);
    case DropOutcome::Refuse:
        return Refuse(ReasonOf(drop));
    }
}

// ---- Outcomes ----

void ItemPanelCtr::Back() {
    Show3d(false);
    StopModelTweens();
    RequireTweens().Scale(Model().object(), 1.0f, kBackDur);
    itemTargetLocalPos = eng::Vec3(0.0f);
}

void ItemPanelCtr::Refuse(std::string_view reason) {
    Feedback::Send(Cue::Refuse);
    Back();
    // The part shakes sideways on its way home, and the reason shows above its slot.
    RequireTweens().ShakePosition(Model().object(), kRefuseShakeDur, kRefuseShake, 10, 90.0f, false, true);
    RefusalView::Say(reason, object());
}

void ItemPanelCtr::CancelGesture() {
    if (!_gesture) return;
    _gesture = false;
    if (!itemCtr) return;
    DrawCarried(false);
    Show3d(false);
    StopModelTweens();
    Model().SetLocalScale(eng::Vec3(1.0f));
    itemTargetLocalPos = eng::Vec3(0.0f);
    ExtentionFun::Reset(Holder());
    // The trashcan may have opened under the part; no exit will reach it now.
    if (Trashcan* can = Trashcan::Instance()) can->SetState(false);
}

void ItemPanelCtr::SettleEmptied() {
    ExtentionFun::ClearAllChild(Model3D());
    itemTargetLocalPos = eng::Vec3(0.0f);
    ExtentionFun::Reset(Holder());
    StopModelTweens();
    Model().SetLocalScale(eng::Vec3(1.0f));
    ExtentionFun::Reset(Model());
}

eng::Object* ItemPanelCtr::HandArtTo(ItemPanelCtr& target) {
    eng::Object* art = Art();
    target.StopModelTweens();
    target.Model().SetLocalScale(eng::Vec3(1.0f));
    // The target's holder starts at the drop point and slides home carrying the art.
    target.Holder().SetPosition(Holder().position());
    if (art) art->transform().SetParent(&target.Model(), true);
    SettleEmptied();
    return art;
}

void ItemPanelCtr::Move(ItemPanelCtr& target) {
    eng::Object* art = HandArtTo(target);
    // The art was held 1.2 times larger; it settles to its own size in its new slot.
    if (art) RequireTweens().CreateSequence().Append(RequireTweens().Scale(*art, 1.0f, kSettleDur));
    target.itemPanelData = itemPanelData;
    Empty();
    SaveGrid();
}

void ItemPanelCtr::Merge(ItemPanelCtr& target) {
    ExtentionFun::ClearAllChild(target.Model3D());
    HandArtTo(target);
    target.PopModel(0.0f, 1.0f);
    target.itemPanelData = ItemPanelData{itemPanelData.partType, itemPanelData.lv + 1};
    Empty();
    target.Refresh(); // the moved art goes with the old one: the new level's art is built
    Feedback::Send(Cue::Merge, target.itemPanelData.lv);
    // The merged grid and the goal's count are saved together.
    SaveCtr::Step step;
    SaveGrid();
    DataManager::Instance()->goals.Count(
        {GoalKind::Merge, target.itemPanelData.partType, target.itemPanelData.lv});
}

void ItemPanelCtr::Upgrade() {
    const PartType partType = itemPanelData.partType;
    const std::int32_t lv = itemPanelData.lv;
    PlayerCtr* player = PlayerCtr::Instance(); // a missing mower is logged by Instance
    if (!player) return Back();
    // Chosen before anything changes, so a part type without an anchor leaves the slot as it was.
    eng::Transform& anchor = AnchorOf(*player, partType);
    const GameConfig::InputCtrConfig& input = RequireConfig().inputCtrConfig;
    Feedback::Send(Cue::Upgrade);

    Show3d(true);
    ExtentionFun::ClearAllChild(Model());
    Model().object().SetActive(true);

    eng::Transform& holder3D = Model3D();
    eng::Object* copy = holder3D.childCount() > 0 ? &holder3D.GetChild(0).object() : nullptr;
    if (copy) copy->transform().SetParent(&anchor, true);
    ExtentionFun::Reset(holder3D);
    SettleEmptied();
    // The slot empties and the part is noted as flying in one saved step: a restart before it
    // lands still gives its level, and a second drop meanwhile is measured against it.
    DataManager::Instance()->AddPendingDrop(ItemPanelData{partType, lv});
    Empty();
    SaveGrid();

    FlyOntoMower(copy, ItemPanelData{partType, lv}, input);
}

void ItemPanelCtr::Discard(eng::Object& trashcan) {
    const std::int32_t lv = itemPanelData.lv;
    Feedback::Send(Cue::Trash);
    BuyBtn* buy = BuyBtn::Instance(); // a missing button is logged by Instance
    // The refund is noted with the emptied slot, in the drop's step, and paid when the art has
    // gone: no restart can keep both the part and the money, or lose both. It is priced when it
    // is paid (a purchase meanwhile moves the price on); until then the grid owes it at the
    // price of the release, which is what a restart in between pays.
    const std::optional<std::int32_t> owed =
        buy ? std::optional<std::int32_t>(DecideRefund(buy->INTCost(), lv)) : std::nullopt;
    eng::Object* art = Art();
    if (art) art->transform().SetParent(&trashcan.transform(), true);

    SettleEmptied();

    ShrinkAwayAndRefund(art, owed, lv);
    if (owed) DataManager::Instance()->AddPendingRefund(*owed);
    Empty();
    SaveGrid();
}

void ItemPanelCtr::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "itemCtr", itemCtr);
    eng::Field(v, "itemPanelData", itemPanelData);
    eng::Field(v, "dragLayer", dragLayer);
}

} // namespace game
