/*
 * Copies the transform's child count on request, so the exposed number can be stale between
 * refreshes.
 */
#include "game/foundation/ShowChildCount.h"

#include "engine/core/Object.h"

namespace game {

void ShowChildCount::RefreshShow() {
    Count = static_cast<std::int32_t>(transform().childCount());
}

void ShowChildCount::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "Count", Count);
}

} // namespace game
