// Where the desktop builds keep the settings store and their log: the user's data directory, following the
// XDG base-directory convention. Other platforms hand their own path to the store.
#pragma once

#include <string>

namespace eng {

/// `$XDG_DATA_HOME/mowforge/settings.db` when that variable is an absolute path, else
/// `$HOME/.local/share/mowforge/settings.db` (the account's home directory when HOME is unset).
/// Throws `std::runtime_error` when no home directory can be found.
std::string DefaultSettingsPath();

/// The desktop log file: `$XDG_STATE_HOME/mowforge/mowforge.log` when that variable is an absolute
/// path, else `$HOME/.local/state/mowforge/mowforge.log`. Throws like `DefaultSettingsPath`.
std::string DefaultLogPath();

} // namespace eng
