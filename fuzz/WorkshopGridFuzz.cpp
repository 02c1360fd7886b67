// The saved workshop grid's reader on any text, as the store may hold it after a damaged disk or
// a hand edit: it either gives a grid or nothing, never a part that cannot exist; a grid it gives
// encodes to a text that reads back as the same grid.
#include "game/data/WorkshopGridSav.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A part of a defined type at a level from 0 to 4, or (where allowed) the empty slot.
void CheckParts(const std::vector<game::ItemPanelData>& parts, bool allowEmpty) {
    for (const game::ItemPanelData& p : parts) {
        if (p.partType == game::PartType::None) {
            if (!allowEmpty || p.lv != -1) Fail("an empty entry where none may be, or with a level");
            continue;
        }
        if (!game::IsDefined(p.partType)) Fail("a part type that does not exist");
        if (p.lv < 0 || p.lv > 4) Fail("a part level outside 0 to 4");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<game::WorkshopGridSav> grid = game::WorkshopGridSav::Decode(text);
    if (!grid) return 0;
    CheckParts(grid->slots, true);
    CheckParts(grid->drops, false);
    for (std::int32_t refund : grid->refunds)
        if (refund < 0) Fail("a negative refund");
    const std::optional<game::WorkshopGridSav> back = game::WorkshopGridSav::Decode(grid->Encode());
    if (!back || *back != *grid) Fail("a grid read from a text does not survive being written again");
    return 0;
}
