/*
 * Lists a description's fields for a visitor, and provides the equality and hash that let
 * descriptions serve as lookup keys. Equality and hash cover the same seven fields; a field added
 * to the hash but not to the comparison would give equal descriptions different hashes.
 */
#include "engine/render/MeshDesc.h"

#include <cstring>
#include <functional>

namespace eng {

const std::vector<std::string_view>& EnumNames(MeshPrimitive) {
    // The order must follow the enum, because callers index this list by the enum's value: Box is
    // 1 and finds "box".
    static const std::vector<std::string_view> names{"none", "box",    "plane",   "cylinder",
                                                     "cone", "sphere", "capsule", "custom"};
    return names;
}

void MeshDesc::Fields(FieldVisitor& v) {
    Field(v, "primitive", primitive);
    Field(v, "size", size);
    Field(v, "center", center);
    Field(v, "segments", segments);
    Field(v, "color", color);
    Field(v, "positions", positions);
    Field(v, "indices", indices);
}

bool MeshDesc::operator==(const MeshDesc& o) const {
    return primitive == o.primitive && size == o.size && center == o.center && segments == o.segments &&
           color == o.color && positions == o.positions && indices == o.indices;
}

namespace {

void Mix(std::size_t& h, std::size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

void MixFloat(std::size_t& h, float f) {
    if (f == 0.0f) f = 0.0f; // -0 equals +0, so it must hash the same
    // memcpy rather than std::bit_cast: the browser build's standard library has no bit_cast yet.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Mix(h, bits);
}

void MixVec3(std::size_t& h, const Vec3& p) {
    MixFloat(h, p.x);
    MixFloat(h, p.y);
    MixFloat(h, p.z);
}

} // namespace

std::size_t HashOf(const MeshDesc& d) {
    std::size_t h = 0;
    Mix(h, static_cast<std::size_t>(d.primitive));
    MixVec3(h, d.size);
    MixVec3(h, d.center);
    Mix(h, static_cast<std::size_t>(d.segments));
    MixFloat(h, d.color.r);
    MixFloat(h, d.color.g);
    MixFloat(h, d.color.b);
    MixFloat(h, d.color.a);
    // Mixing the length before the elements marks where one list ends and the next begins.
    Mix(h, d.positions.size());
    for (const Vec3& p : d.positions)
        MixVec3(h, p);
    Mix(h, d.indices.size());
    // Going through uint32_t stops sign extension, so -1 is mixed as 4294967295 whatever the width
    // of size_t.
    for (std::int32_t i : d.indices)
        Mix(h, static_cast<std::size_t>(static_cast<std::uint32_t>(i)));
    return h;
}

} // namespace eng
