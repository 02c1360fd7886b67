// The bracket: one arm more per bracket level, fanned out by the configured angles and lengthened
// with the bracket level and the blade width. Also the designer's calibration of the cut-width
// table from the arm tips.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"

#include <cstdint>
#include <vector>

namespace game {

class ZhiJiaCtr final : public eng::Behaviour {
public:
    eng::ObjectRef effect;          ///< played when the bracket level changes (after the start-up frames)
    std::vector<eng::ObjectRef> ls; ///< the arms in order; arm → stretchable piece → tip

    /// Shows the arms of bracket level `zhijiaLv` at the current blade level, then replays the effect.
    void Refresh(std::int32_t zhijiaLv);

    /// The design-time calibration run by a tool: recomputes rows 1 to 4 of the cut-width table in
    /// the loaded configuration from row 0 and the arm tips, leaves the bracket at level 0 and
    /// returns the whole table (five rows by blade level). Throws std::out_of_range when the
    /// configuration or `ls` cannot show the levels.
    std::vector<std::vector<float>> RunSetConfig();

    void Fields(eng::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh(std::int32_t zhijiaLv, std::int32_t daoLv);
    void OnDaoLevelChanged(std::int32_t daoLv);
    void SetConfig();
    /// The arm piece's stretch for bracket level `zhijiaLv` and blade level `daoLv`.
    static eng::Vec3 ArmScale(std::int32_t zhijiaLv, std::int32_t daoLv);
    /// Arm `i`'s stretchable piece (its first child), or nullptr when the arm is gone.
    eng::Transform* Piece(std::size_t i) const;
};

} // namespace game
