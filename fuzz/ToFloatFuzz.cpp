// ToFloat on arbitrary text never throws, and a parsed number reads back from its shortest text.
#include "game/foundation/ExtentionFun.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float v = game::ExtentionFun::ToFloat(text);
    if (std::isnan(v)) return 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    const float back = game::ExtentionFun::ToFloat(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
    if (back != v || std::signbit(back) != std::signbit(v)) std::abort();
    return 0;
}
