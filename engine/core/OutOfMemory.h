// Callbacks that ran out of memory. The engine logs them and goes on, as it does for every
// failing callback; but a run that could not allocate is broken, and an app must not carry on
// as if nothing happened. The failure boundaries note it here, and the apps ask after each frame.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Notes `e` when it is std::bad_alloc; `where` says what was running ("GrassManager.Start on
/// 'Lawn'"). Only the first such failure since the last TakeOutOfMemory is kept.
void NoteIfOutOfMemory(const std::exception& e, std::string_view where);
/// Runs `report` (the words a failure boundary writes to the log); a report that fails in turn,
/// most likely out of memory itself, is noted under `where` and never leaves the boundary.
template <typename F> void ReportSafely(std::string_view where, F&& report) noexcept {
    try {
        report();
    } catch (const std::exception& e) {
        NoteIfOutOfMemory(e, where);
    } catch (...) {
    }
}

/// The first allocation failure noted since the last call ("GrassManager.Start on 'Lawn':
/// std::bad_alloc"), or nothing. Taking one gives up a megabyte kept back from the start, so the
/// app has the room to say so and stop.
std::optional<std::string> TakeOutOfMemory();

} // namespace eng
