// The workshop's trashcan: a part dropped on it is thrown away for a refund. It changes its look
// while the pointer is over it (also while a part is dragged across) and shows the last refund.
#pragma once

#include "engine/core/Refs.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/TextLabel3D.h"
#include "game/foundation/MonoSingleBase.h"

#include <cstdint>

namespace game {

class Trashcan final : public MonoSingleBase<Trashcan>,
                       public eng::PointerEnterHandler,
                       public eng::PointerExitHandler,
                       public eng::PointerClickHandler {
public:
    static constexpr const char* kClassName = "Trashcan";

    /// The refund counter; its parent object is the counter's container.
    eng::Ref<eng::TextLabel3D> _countText;
    eng::ObjectRef icon1; ///< the look while the pointer is not over the trashcan
    eng::ObjectRef icon2; ///< the look while the pointer is over it

    /// Shows `icon2` when `b`, `icon1` otherwise.
    void SetState(bool b);
    /// Restarts the counter's container and shows "$count".
    void PlayCount(std::int32_t count);

    void OnPointerEnter(const eng::PointerEventData&) override { SetState(true); }
    void OnPointerExit(const eng::PointerEventData&) override { SetState(false); }
    void OnPointerClick(const eng::PointerEventData&) override {}

    void Fields(eng::FieldVisitor& v) override;

protected:
    void OnAwake() override { SetState(false); }
};

} // namespace game
