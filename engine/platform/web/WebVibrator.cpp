#include "engine/platform/web/WebVibrator.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, mf_can_vibrate, (), {
    return typeof navigator.vibrate === "function" && navigator.maxTouchPoints > 0 ? 1 : 0;
});
EM_JS(void, mf_vibrate, (const int* pattern, int count), {
    try {
        navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
    } catch (e) {
        // A browser that refuses (no user gesture yet, a policy) simply does not vibrate.
    }
});
// clang-format on

namespace eng {

bool WebVibrator::available() const {
    return mf_can_vibrate() != 0;
}

void WebVibrator::Vibrate(std::span<const int> patternMs) {
    if (!patternMs.empty() && mf_can_vibrate())
        mf_vibrate(patternMs.data(), static_cast<int>(patternMs.size()));
}

} // namespace eng
