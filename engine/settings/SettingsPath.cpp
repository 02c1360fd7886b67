#include "engine/settings/SettingsPath.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace eng {

namespace {
// The XDG convention treats an empty or relative value as unset: a relative one would put the
// player's progress wherever the game happened to be started from.
const char* AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return nullptr;
    return value;
}

// `$<variable>/mowforge/<file>`, or `~/<fallback>/mowforge/<file>` when the variable is unset.
std::string UserFile(const char* what, const char* variable, const char* fallback, const char* file) {
    namespace fs = std::filesystem;
    if (const char* dir = AbsoluteEnv(variable)) return (fs::path(dir) / "mowforge" / file).string();

    const char* home = AbsoluteEnv("HOME");
    if (home == nullptr) {
        if (const passwd* pw = getpwuid(getuid());
            pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/')
            home = pw->pw_dir;
    }
    if (home == nullptr)
        throw std::runtime_error(std::string(what) + ": neither " + variable +
                                 " nor HOME is set to an absolute path");
    return (fs::path(home) / fallback / "mowforge" / file).string();
}

} // namespace

std::string DefaultSettingsPath() {
    return UserFile("settings path", "XDG_DATA_HOME", ".local/share", "settings.db");
}

std::string DefaultLogPath() {
    return UserFile("log path", "XDG_STATE_HOME", ".local/state", "mowforge.log");
}

} // namespace eng
