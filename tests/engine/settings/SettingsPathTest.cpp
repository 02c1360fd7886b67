/*
 * Runs DefaultSettingsPath under chosen values of XDG_DATA_HOME and HOME and checks the path it
 * returns. EnvOverride puts each variable in place for one scope and restores it at the end, so
 * the cases don't affect each other or later tests.
 */
#include "engine/settings/SettingsPath.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace eng {
namespace {

// Sets or clears an environment variable for one scope and restores it afterwards.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : _name(name) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        // A variable that was unset leaves _old empty, which the destructor tells apart from one
        // set to "".
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(DefaultSettingsPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/mowforge/settings.db"},
        {"/data/", "/home/p", "/data/mowforge/settings.db"},
        {nullptr, "/home/p", "/home/p/.local/share/mowforge/settings.db"},
        {"", "/home/p", "/home/p/.local/share/mowforge/settings.db"},
        // Relative values are ignored rather than resolved against the working directory.
        {"relative/dir", "/home/p", "/home/p/.local/share/mowforge/settings.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)"));
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(DefaultSettingsPath(), c.expected);
    }
}

TEST(DefaultSettingsPath, WithoutHomeFallsBackToTheAccountsHomeDirectory) {
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EnvOverride home("HOME", nullptr);
    const std::string path = DefaultSettingsPath();
    // The account's home differs between machines, so only the leading slash and the fixed tail
    // are checked.
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("/.local/share/mowforge/settings.db"), std::string::npos) << path;
}

} // namespace
} // namespace eng
