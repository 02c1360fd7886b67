/*
 * Turns the workshop's state into one JSON text and back. Encode always writes the slots, and adds
 * drops and refunds only when there are some. Decode hands each list to a reader that checks every
 * element, and a single bad one rejects the whole text, so callers get either a complete grid or
 * nothing.
 */
#include "game/data/WorkshopGridSav.h"

#include "game/data/EnumTraits.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

using nlohmann::json;

// Play makes parts of levels 1 to 4; the designer's fill tools also make level 0 ones.
constexpr std::int32_t kLowestPartLv = 0;
constexpr std::int32_t kHighestPartLv = 4;

json Pairs(const std::vector<ItemPanelData>& parts) {
    json out = json::array();
    for (const ItemPanelData& p : parts)
        out.push_back(json::array({static_cast<std::int32_t>(p.partType), p.lv}));
    return out;
}

/// One stored pair as a part; `allowEmpty` lets [0,-1] stand for an empty slot.
std::optional<ItemPanelData> PartOf(const json& pair, bool allowEmpty) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
        return std::nullopt;
    const auto type = pair[0].get<std::int64_t>();
    const auto lv = pair[1].get<std::int64_t>();
    if (type == 0) {
        // An empty slot must be exactly [0,-1]; [0,2] is refused, and so is any pair of type 0
        // among the drops.
        if (!allowEmpty || lv != -1) return std::nullopt;
        return ItemPanelData{};
    }
    const auto partType = static_cast<PartType>(static_cast<std::int32_t>(type));
    // The type was read as 64 bits and is compared again after narrowing. Otherwise 4294967297
    // would shrink to 1 and pass as a real part type.
    if (type != static_cast<std::int32_t>(partType) || !IsDefined(partType)) return std::nullopt;
    if (lv < kLowestPartLv || lv > kHighestPartLv) return std::nullopt;
    return ItemPanelData{partType, static_cast<std::int32_t>(lv)};
}

bool ReadList(const json& doc, const char* name, bool allowEmpty, std::vector<ItemPanelData>& out) {
    const auto it = doc.find(name);
    // `allowEmpty` is true only for the slots, so it also marks the list that must be present.
    if (it == doc.end()) return !allowEmpty; // the drops may be left out; the slots may not
    if (!it->is_array()) return false;
    for (const json& pair : *it) {
        auto part = PartOf(pair, allowEmpty);
        // `out` keeps the parts read so far, so a caller must discard it on failure, as Decode
        // does with its grid.
        if (!part) return false;
        out.push_back(*part);
    }
    return true;
}

bool ReadRefunds(const json& doc, std::vector<std::int32_t>& out) {
    const auto it = doc.find("refunds");
    if (it == doc.end()) return true;
    if (!it->is_array()) return false;
    for (const json& n : *it) {
        if (!n.is_number_integer()) return false;
        const auto v = n.get<std::int64_t>();
        // Checked before narrowing: 2147483648 would otherwise turn into a negative refund. Zero
        // is accepted.
        if (v < 0 || v > INT32_MAX) return false;
        out.push_back(static_cast<std::int32_t>(v));
    }
    return true;
}

} // namespace

std::string WorkshopGridSav::Encode() const {
    json doc = {{"slots", Pairs(slots)}};
    if (!drops.empty()) doc["drops"] = Pairs(drops);
    if (!refunds.empty()) doc["refunds"] = refunds;
    return doc.dump();
}

std::optional<WorkshopGridSav> WorkshopGridSav::Decode(std::string_view text) {
    // The last argument turns parse exceptions off; a broken text comes back as a discarded value,
    // tested next.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    WorkshopGridSav grid;
    if (!ReadList(doc, "slots", true, grid.slots) || !ReadList(doc, "drops", false, grid.drops) ||
        !ReadRefunds(doc, grid.refunds))
        return std::nullopt;
    return grid;
}

} // namespace game
