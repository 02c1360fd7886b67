// ToInt on arbitrary text: a number or one of its two documented errors, and a parsed number
// reads back from its own decimal text.
#include "game/foundation/ExtentionFun.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::int32_t v = 0;
    try {
        v = game::ExtentionFun::ToInt(text);
    } catch (const std::invalid_argument&) {
        return 0;
    } catch (const std::out_of_range&) {
        return 0;
    }
    if (game::ExtentionFun::ToInt(std::to_string(v)) != v) std::abort();
    return 0;
}
