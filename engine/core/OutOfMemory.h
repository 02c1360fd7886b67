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
/// The first allocation failure noted since the last call ("GrassManager.Start on 'Lawn':
/// std::bad_alloc"), or nothing.
std::optional<std::string> TakeOutOfMemory();

} // namespace eng
