// Why a drop was refused, in a few words near the part that shakes back into its slot ("Lv 2
// already", "Only equal parts merge"), above the workshop, so they cover neither the slots nor
// the trashcan. One message at a time; it goes after a moment.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class RefusalView final : public eng::Behaviour {
public:
    /// Two parts at the highest level cannot merge ("Lv 4 is the top").
    static std::string TopLevel();
    /// A part dropped on a slot holding another type or level ("Only equal parts merge").
    static std::string OnlyEqual();
    /// A part dropped on the mower, which has its type at level `mowerLv` (or higher).
    static std::string LevelAlready(std::int32_t mowerLv);

    /// Seconds a message stays.
    static constexpr float kShowSeconds = 1.4f;

    eng::ObjectRef words; ///< designer: the message, a text label on the object or below it
    /// designer: what the message stands above, whatever the part's place (the workshop's top
    /// edge); none: just above the part.
    eng::ObjectRef keepAbove;

    /// The view of the running scene (the one woken last), or nullptr when it has none.
    static RefusalView* Current();
    /// Shows `reason` just above `near` (an object of any layer).
    static void Say(std::string_view reason, const eng::Object& near);
    /// The message shown now, or the empty text.
    const std::string& shown() const { return _shown; }

    void Fields(eng::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Hide();

    /// The view its runtime shows refusals with.
    struct Live {
        eng::Ref<RefusalView> view;
    };

    std::string _shown;
    float _left = 0.0f; ///< seconds until the message goes
};

} // namespace game
