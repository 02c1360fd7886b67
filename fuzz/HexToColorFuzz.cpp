// HexToColor on arbitrary text: only its two documented errors may come out, and what it reads
// must survive a trip through ColorToHex.
#include "game/foundation/ExtentionFun.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::Color c;
    try {
        c = game::ExtentionFun::HexToColor(text);
    } catch (const std::out_of_range&) {
        return 0;
    } catch (const std::invalid_argument&) {
        return 0;
    }
    for (const float v : {c.r, c.g, c.b, c.a})
        if (!(v >= 0.0f && v <= 1.0f)) std::abort();
    if (game::ExtentionFun::HexToColor(game::ExtentionFun::ColorToHex(c)) != c) std::abort();
    return 0;
}
