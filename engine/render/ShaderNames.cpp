/*
 * Keeps one process-wide list of shader names, searched from the front and free of repeats.
 */
#include "engine/render/ShaderNames.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<std::string>& Names() {
    // Built on first use, so other static initialisers may add names in any order.
    static std::vector<std::string> names{"lit", "unlit", "text", "particles"};
    return names;
}
} // namespace

const std::vector<std::string>& ShaderNames() {
    return Names();
}

bool IsShaderName(std::string_view name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void AddShaderName(std::string name) {
    if (!IsShaderName(name)) Names().push_back(std::move(name));
}

} // namespace eng
