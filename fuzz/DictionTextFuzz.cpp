// Stored dictionary texts: any text either parses or fails with the documented error, leaving the
// container usable; a parsed map writes a text that parses back to the same map.
#include "game/foundation/DicIntIntProperty.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::optional<std::string> stored(std::string(reinterpret_cast<const char*>(data), size));
    game::DicIntIntProperty d([&](std::string t) { stored = std::move(t); },
                              [&] { return stored.value_or(""); }, [&] { return stored.has_value(); });
    std::map<std::int32_t, std::int32_t> map;
    try {
        map = d.value();
    } catch (const std::invalid_argument&) {
        // The container must recover once the text is good.
        stored = "{}";
        if (d.TotalValue() != 0) std::abort();
        return 0;
    }
    d.TotalValue();
    d.AddValue(1, 1); // writes the text back
    map = d.value();
    if (game::dictiontext::Parse<std::int32_t, std::int32_t>(*stored) != map) std::abort();
    return 0;
}
