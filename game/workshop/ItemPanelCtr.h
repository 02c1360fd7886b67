// One slot of the workshop grid: it holds at most one mower part and turns the pointer's press,
// drag and release into the outcomes of a drop: back home, a move to an empty slot, a merge with
// an equal part, an upgrade of the mower on the lawn or a discard into the trashcan.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "engine/input/PointerHandlers.h"
#include "engine/math/Math.h"
#include "engine/physics/TriggerVolume.h"
#include "game/data/ItemPanelData.h"
#include "game/run/PartSlot.h"
#include "game/workshop/DropRules.h"
#include "game/workshop/ItemCtr.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {
class Object;
class Transform;
} // namespace eng

namespace game {

class ItemPanelCtr final : public PartSlot,
                           public eng::PointerDownHandler,
                           public eng::DragHandler,
                           public eng::PointerUpHandler,
                           public eng::PointerClickHandler,
                           public eng::PointerEnterHandler,
                           public eng::PointerCancelHandler {
public:
    /// How far a dragged part rides above the finger, as a share of the screen's height (about a
    /// finger's width on a phone held upright: 100 of 2340 pixels).
    static constexpr float kFingerLift = 0.043f;
    static constexpr const char* kGroundTag = "Ground";
    static constexpr const char* kTrashCanTag = "TrashCan";

    /// The slot's item holder, a child of the slot.
    eng::Ref<ItemCtr> itemCtr;
    /// The slot's content; the record is never replaced, only its fields are overwritten.
    ItemPanelData itemPanelData;
    /// The first pickable volume in the slot's own hierarchy, found when the slot starts.
    eng::Ref<eng::TriggerVolume> collider;
    /// Where the item holder heads, in its parent's space; zero is the resting place.
    eng::Vec3 itemTargetLocalPos{0.0f};
    /// The pressed point, in the item holder's parent's space.
    eng::Vec3 offset{0.0f};
    /// The layer the carried part is drawn on while dragged (a camera that draws after every
    /// other puts it above the trashcan, the buy button and the hints); -1 keeps the slot's own.
    int dragLayer = -1;

    /// Takes `d`'s type and level and shows the new part's art with a pop.
    void SetData(const ItemPanelData& d);
    /// Rebuilds the flat art from the record, without animation.
    void Refresh();
    /// Copies `data`'s type and level into the record; nothing else.
    void MergeData(const ItemPanelData& data);
    /// Saves the whole grid of this slot's panel (part of the caller's step, if any).
    void SaveGrid() const;

    /// Whether the flat-art holder has no child: a bought part may go here.
    bool IsFree() const override;
    /// `SetData(part)`, then the grid is saved.
    void TakeBoughtPart(const ItemPanelData& part) override;

    /// Whether a part of this slot is being carried by the pointer.
    bool gestureActive() const { return _gesture; }
    /// Whether the slot's part is drawn at rest in the slot: it holds a part, its flat art shows
    /// and no gesture carries it.
    bool partShown() const;

    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnDrag(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    void OnPointerClick(const eng::PointerEventData&) override {}
    void OnPointerEnter(const eng::PointerEventData&) override {}
    /// The pointer's gesture ended without a release (focus lost, touch cancelled).
    void OnPointerCancel(const eng::PointerEventData&) override { CancelGesture(); }

    void Fields(eng::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    /// A hidden slot (the workshop hides during a boost) can no longer take its gesture's release.
    void OnDisable() override { CancelGesture(); }

private:
    ItemCtr& Item() const;
    eng::Transform& Holder() const;
    eng::Transform& Model() const;
    eng::Transform& Model3D() const;
    /// The flat art (the first child of `model`), or nullptr.
    eng::Object* Art() const;
    bool IsOwnCollider(const eng::Object* hit) const;
    void Empty();
    /// Stops the pops and the shake still running on `model`, so a reset size is not overwritten
    /// afterwards, and puts it back at the centre of the slot.
    void StopModelTweens();
    /// Puts the holder and model of a slot whose art just left back at rest: no 3D model, no
    /// offset, no running pops, unit scale.
    void SettleEmptied();
    /// A uniform scale pop of `model` from `from` to `to` over the slot pop time and curve, in
    /// place of whatever it was playing.
    void PopModel(float from, float to);

    /// Puts the item holder's whole hierarchy (flat art and 3D model) on the drag layer while
    /// `carried`, with the holder's shadow shown; otherwise every object goes back to the layer
    /// it had before and the shadow hides.
    void DrawCarried(bool carried);
    /// The lift of a dragged part above the finger of `e`, in world units.
    eng::Vec3 FingerLift(const eng::PointerEventData& e) const;
    void Back();
    /// A drop the game turns down: the refusal's sound and buzz, then back to the slot with a
    /// shake and `reason` shown above it.
    void Refuse(std::string_view reason);
    /// Ends a gesture that can no longer be released: the part is back in its slot at once, at
    /// rest size, and the trashcan closes.
    void CancelGesture();
    void Show3d(bool is3D);
    /// Makes the 3D copy of the slot's part under `model3D`, at the workshop's size; nothing when
    /// the part has no 3D model.
    void Build3dCopy();
    /// Where a release over `hit` (nullptr: nothing) lands, `slot` being the slot up its hierarchy.
    DropTarget TargetOf(const eng::Object* hit, const ItemPanelCtr* slot) const;
    /// Hands the flat art over to `target` (its holder starts at this one's place and slides
    /// home) and settles this slot; returns the art, or nullptr.
    eng::Object* HandArtTo(ItemPanelCtr& target);
    void Move(ItemPanelCtr& target);
    void Merge(ItemPanelCtr& target);
    void Upgrade();
    void Discard(eng::Object& trashcan);

    /// A gesture that began on a slot holding a part; gestures on an empty slot are ignored.
    bool _gesture = false;
    /// The objects moved to the drag layer and the layer each had before.
    std::vector<std::pair<eng::ObjectRef, std::uint8_t>> _carriedLayers;
};

} // namespace game
