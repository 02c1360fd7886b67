// The ring of cut effects a cut tuft plays: a fixed number of copies of the effect template that
// ride along under the mower, handed out oldest first and replayed where the tuft was cut.
#pragma once

#include "engine/core/Refs.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <deque>

namespace eng {
class Behaviour;
class Object;
} // namespace eng

namespace game {

class CutEffectRing {
public:
    /// A ring of copies of `effect` (the owner's designer field), made in `owner`'s scene.
    CutEffectRing(eng::Behaviour& owner, const eng::ObjectRef& effect);

    /// Fills the ring with `count` inactive copies of the effect under the mower (the scene's
    /// `PlayerCtr`, or at the top of the scene without one).
    void Init(std::int32_t count);
    /// Replays the oldest effect of the ring at `pos` looking along `dir` and moves it to the back;
    /// nullptr when the ring is empty.
    eng::Object* Get(const eng::Vec3& pos, const eng::Vec3& dir);
    /// The ring, oldest first.
    const std::deque<eng::ObjectRef>& effePool() const { return _effePool; }

private:
    eng::Behaviour& _owner;
    const eng::ObjectRef& _effect;
    std::deque<eng::ObjectRef> _effePool;
};

} // namespace game
