// The floating money labels ("$n") the game manager shows for the blades' payments: idle labels
// are shown again rather than made anew, payments of one moment close together share a label, and
// a payment whose label would cover one still showing is added to that one.
#pragma once

#include "engine/core/Refs.h"
#include "engine/math/Math.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace eng {
class Behaviour;
class Object;
class TextLabelBase;
class Transform;
} // namespace eng

namespace game {

class MoneyLabels {
public:
    /// Units (across the ground) within which payments of one moment share a label, at the
    /// labels' designed size (it grows with the runtime's text scale, as the labels do).
    static constexpr float kMergeDistance = 2.5f;
    /// Real seconds a label goes on taking payments: the same frame, and the next few (the
    /// blades' timers run out of step). Later, a payment whose label would cover it on the screen
    /// still goes to it.
    static constexpr double kMergeSeconds = 0.45;
    /// A character's width on the screen, in lines (with room for the rim).
    static constexpr float kCharWidthInLines = 0.8f;
    /// The room a label's line takes on the screen over its font's line: its outline and the
    /// letters' reach past it.
    static constexpr float kLineRoom = 1.6f;

    /// Labels copied from `flyCount` (the owner's designer field) in `owner`'s scene; a label's
    /// return to the idle ones is dropped once `owner` is gone.
    MoneyLabels(eng::Behaviour& owner, const eng::ObjectRef& flyCount);

    /// Shows "$n" 0.3 units above `c` for 2 seconds of real time, or adds `n` to a label shown
    /// within `kMergeSeconds` and `kMergeDistance`: one label at their middle with the sum.
    void Show(eng::Transform& c, std::int32_t n);
    /// Idle labels, ready to be shown again, oldest first.
    const std::deque<eng::ObjectRef>& flyCountQueue() const { return _flyCountQueue; }

private:
    /// A label shown a moment ago, and the payments it sums.
    struct FrameLabel {
        eng::ObjectRef label;
        double since = 0; ///< real time of its first payment
        std::int64_t amount = 0;
        int count = 0;
        eng::Vec3 sum{0.0f}, centre{0.0f};
    };
    static void SetText(eng::Object& label, std::int64_t amount);
    /// Whether `l` still takes the payments of its moment at `now`.
    static bool OfThisMoment(const FrameLabel& l, const eng::Object& label, double now);
    /// A label's line, in world units, as drawn.
    static float LineOf(const eng::TextLabelBase& text);
    /// Whether `label` and a label of `chars` characters at `at` would cover each other on the
    /// main camera's screen.
    bool CoverEachOther(const eng::Object& label, const eng::Vec3& at, std::size_t chars) const;
    /// Adds `n` paid at `at` to a label of this moment nearby; false when there is none.
    bool JoinNearby(const eng::Vec3& at, std::int32_t n, double now);
    /// An idle label, or a new copy of the template under the main camera.
    eng::Object& TakeLabel();

    eng::Behaviour& _owner;
    const eng::ObjectRef& _flyCount;
    std::deque<eng::ObjectRef> _flyCountQueue;
    std::vector<FrameLabel> _frameLabels;
};

} // namespace game
