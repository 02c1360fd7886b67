/*
 * Measures and checks the values a shader takes per instance, with LocationsOf as the one source
 * of each value's width for the packing size, the location bits and the check.
 */
#include "engine/render/draw/InstanceLayout.h"

namespace eng {

unsigned LocationsOf(InstanceValue value) {
    return value == InstanceValue::WorldMatrix ? 4u : 1u;
}

// Each location counts as four floats, so a matrix and a tint make 16 + 4 = 20.
int FloatsPerInstance(const std::vector<InstanceAttribute>& attributes) {
    int floats = 0;
    for (const InstanceAttribute& a : attributes)
        floats += static_cast<int>(LocationsOf(a.value) * 4);
    return floats;
}

// A matrix at 4 and a tint at 8 give 0xF0 | 0x100 = 0x1F0.
std::uint32_t LocationsUsed(const std::vector<InstanceAttribute>& attributes) {
    std::uint32_t used = 0;
    for (const InstanceAttribute& a : attributes)
        used |= ((1u << LocationsOf(a.value)) - 1u) << a.location;
    return used;
}

std::string CheckInstanceAttributes(const std::string& shader,
                                    const std::vector<InstanceAttribute>& attributes) {
    if (shader.empty()) return "shader: an instanced shader needs a name";
    std::uint32_t used = 0;
    for (const InstanceAttribute& a : attributes) {
        const unsigned n = LocationsOf(a.value);
        // The end is exclusive: a matrix fits at 12 (12 + 4 = 16) but not at 13.
        if (a.location < kFirstInstanceLocation || a.location + n > kInstanceLocationEnd)
            return "shader '" + shader + "': instance attributes take locations 4 to 15";
        const std::uint32_t bits = ((1u << n) - 1u) << a.location;
        // A matrix at 4 holds bits 4 to 7, so a tint at 7 is refused.
        if (used & bits) return "shader '" + shader + "': two instance attributes share a location";
        used |= bits;
    }
    // An empty attribute list also passes.
    return {};
}

} // namespace eng
