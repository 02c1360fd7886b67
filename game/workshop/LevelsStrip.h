// The mower's five part levels in sight: a column of cells down the left edge of the screen, one
// per part type, each with the part's flat art at its level and a "Lv N" label. A cell pops as an
// upgrade lands. The cells are the strip's children named after the part types (DaoPian, ZhiJia,
// LunTai, TuiJinQi, YinQing); in each, "Icon" holds the art and a text label shows the level.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/data/PartType.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace game {

class DataManager;

class LevelsStrip final : public eng::Behaviour {
public:
    LevelsStrip() = default;
    /// Leaves the progress store, which outlives scenes.
    ~LevelsStrip() override;

    /// The text of a cell's label at level `lv`.
    static std::string LevelText(std::int32_t lv);
    /// The level each cell shows, in part-type order (-1 for a cell not shown yet).
    const std::array<std::int32_t, 5>& shown() const { return _shown; }

protected:
    void Start() override;

private:
    /// Shows `lv` in the cell of the part type at `index`; pops it when it was showing another.
    void Show(std::size_t index, std::int32_t lv);

    std::array<std::int32_t, 5> _shown{-1, -1, -1, -1, -1};
    std::weak_ptr<DataManager> _store;
};

} // namespace game
