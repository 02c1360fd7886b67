// The content of one workshop slot: a part type and its level.
#pragma once

#include "engine/core/Fields.h"
#include "game/data/PartType.h"

#include <cstdint>

namespace game {

/// A slot's part; an empty slot holds `None` and level -1.
struct ItemPanelData {
    PartType partType = PartType::None;
    std::int32_t lv = -1;

    void Fields(eng::FieldVisitor& v) {
        eng::Field(v, "partType", partType);
        eng::Field(v, "lv", lv);
    }
    bool operator==(const ItemPanelData&) const = default;
};

} // namespace game
