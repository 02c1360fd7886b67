/*
 * Turns the text of a listener's exception into one logged error line.
 */
#include "engine/core/Event.h"

namespace eng::detail {

void ReportListenerFailure(const char* what) {
    ReportSafely("an event listener", [what] { Log::Error(std::string("event listener failed: ") + what); });
}

} // namespace eng::detail
