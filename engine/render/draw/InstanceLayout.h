// What an instanced shader takes from each instance: the values (the world matrix, the tint) and
// the vertex attribute locations they go to. Plain data, checked here, shared by the draw list
// (which packs the values) and the GL backend (which points the attributes at them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// What the renderer writes for one instance into one attribute.
enum class InstanceValue {
    WorldMatrix, ///< the renderer's local-to-world matrix: a mat4 over four locations
    Tint,        ///< the renderer's colour: a vec4
};

/// One per-instance attribute: its value and its (first) vertex attribute location, 4 to 15.
struct InstanceAttribute {
    InstanceValue value = InstanceValue::WorldMatrix;
    unsigned location = 4;
};

/// Locations 0 to 3 carry the mesh's vertices; instances take the rest of GLES 3.0's sixteen.
constexpr unsigned kFirstInstanceLocation = 4;
constexpr unsigned kInstanceLocationEnd = 16;

/// The vertex attribute locations `value` takes (four columns for a matrix).
unsigned LocationsOf(InstanceValue value);
/// The floats one instance holds for `attributes`, in their order.
int FloatsPerInstance(const std::vector<InstanceAttribute>& attributes);
/// One bit per location that `attributes` take.
std::uint32_t LocationsUsed(const std::vector<InstanceAttribute>& attributes);
/// Empty when `attributes` fit (locations 4 to 15, none shared), else why not, naming `shader`.
std::string CheckInstanceAttributes(const std::string& shader,
                                    const std::vector<InstanceAttribute>& attributes);

} // namespace eng
