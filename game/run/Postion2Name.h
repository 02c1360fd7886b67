// The designer's tool for shaping the lane path's turn-around: marker objects placed in the scene
// show their offset as their name, and `ApplayForward` copies their positions into the builder.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"

#include <string>
#include <vector>

namespace game {

class DoolTrackPathCtr;

class Postion2Name final : public eng::Behaviour {
public:
    std::vector<eng::ObjectRef> ts; ///< the turn-around markers, in order
    eng::Ref<DoolTrackPathCtr> ctr; ///< the builder written to

    void Fields(eng::FieldVisitor& v) override;

    /// The design-time tool run by hand: replaces the builder's turn-around offsets by the
    /// markers' local positions and returns them. Throws std::invalid_argument naming `ctr` or
    /// `ts` when the builder or a marker is missing.
    std::vector<eng::Vec3> RunApplayForward();

    /// A local position written as "(x.xx, y.yy, z.zz)".
    static std::string FormatPosition(const eng::Vec3& p);

protected:
    void Update() override;

private:
    friend struct Postion2NameTestAccess;
    void ApplayForward();
};

} // namespace game
