// FormatEx with an arbitrary pattern never throws and never returns more than 50 characters;
// IconFormat, which has no length limit, only throws its documented error.
#include "game/foundation/ExtentionFun.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1) return 0;
    using game::ExtentionFun;
    const std::string_view pattern(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::int32_t n = static_cast<std::int8_t>(data[0]) * 1000003;
    const std::string text = "金币";
    std::string out;
    switch (data[0] % 4) {
    case 0:
        out = ExtentionFun::FormatEx(pattern, n);
        break;
    case 1:
        out = ExtentionFun::FormatEx(pattern, n, 1.5f);
        break;
    case 2:
        out = ExtentionFun::FormatEx(pattern, n, -0.1, text);
        break;
    default:
        out = ExtentionFun::FormatEx(pattern, n, 'c', text, static_cast<std::uint64_t>(n));
        break;
    }
    if (out != "EEEE" && game::TextBuilder::CountCharacters(out) > 50) std::abort();
    try {
        ExtentionFun::IconFormat(pattern, n);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
