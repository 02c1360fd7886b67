// Press feedback for an interface button: it shrinks slightly while held, bounces when released,
// and shakes sideways when pressed while disabled (or when its action is refused).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "engine/input/PointerHandlers.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"

namespace game {

class ButtonAction final : public eng::Behaviour,
                           public eng::PointerDownHandler,
                           public eng::PointerUpHandler,
                           public eng::PointerEnterHandler,
                           public eng::PointerExitHandler {
public:
    bool isActive = true;    ///< feedback is on; off while the shake runs
    bool isDown = false;     ///< the pointer is pressed on the button
    bool isEnter = false;    ///< the pointer is over the button
    eng::Vec3 myScale{1.0f}; ///< the rest size: the object's local scale when it woke
    eng::Ref<eng::Button> _button;

    /// The sideways refusal shake (0.3 s); pointer events are ignored until it ends. Nothing
    /// while a shake runs.
    void Shake();

    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    void OnPointerEnter(const eng::PointerEventData& e) override;
    void OnPointerExit(const eng::PointerEventData& e) override;

protected:
    void Awake() override;
    void Start() override;

private:
    bool Interactable() const;
    /// Scales to `to` over `seconds`, replacing the size tween still running.
    void ScaleTo(const eng::Vec3& to, float seconds);
};

} // namespace game
