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
} // namespace

std::string DefaultSettingsPath() {
    namespace fs = std::filesystem;
    if (const char* dataHome = AbsoluteEnv("XDG_DATA_HOME"))
        return (fs::path(dataHome) / "mowforge" / "settings.db").string();

    const char* home = AbsoluteEnv("HOME");
    if (home == nullptr) {
        if (const passwd* pw = getpwuid(getuid());
            pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/')
            home = pw->pw_dir;
    }
    if (home == nullptr)
        throw std::runtime_error("settings path: neither XDG_DATA_HOME nor HOME is set to an absolute path");
    return (fs::path(home) / ".local" / "share" / "mowforge" / "settings.db").string();
}

} // namespace eng
