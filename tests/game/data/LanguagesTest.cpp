// Which language the game speaks: a locale or browser tag read as one of ours, the first fitting
// preference, the desktop's environment in its order, and the command line over the setting over
// the system.
#include "game/data/Languages.h"

#include <gtest/gtest.h>

namespace {

// The tag and result pairs fix the edges of the match. "DE" shows that case does not matter. "deu"
// must find nothing, so a longer code may not be cut down to its first two letters. "C" and
// "C.UTF-8" name no language at all, with or without an encoding.
TEST(LanguageOfTag, ReadsTheLanguageBeforeRegionEncodingAndModifier) {
    const struct Case {
        const char* tag;
        const char* code; // nullptr: none of ours
    } cases[] = {
        {"de_DE.UTF-8", "de"}, {"de-AT", "de"},      {"DE", "de"},         {"fr_CA", "fr"},
        {"pt-BR", "pt"},       {"es", "es"},         {"en_GB.utf8", "en"}, {"fr@euro", "fr"},
        {"C", nullptr},        {"POSIX", nullptr},   {"", nullptr},        {"zh-CN", nullptr},
        {"deu", nullptr},      {"C.UTF-8", nullptr},
    };
    for (const Case& c : cases) {
        const auto code = game::LanguageOfTag(c.tag);
        if (c.code) {
            // The assertion ends the test on an empty result, because the next line dereferences
            // the optional.
            ASSERT_TRUE(code.has_value()) << c.tag;
            EXPECT_EQ(*code, c.code) << c.tag;
        } else {
            EXPECT_FALSE(code.has_value()) << c.tag;
        }
    }
}

// Order decides, not how well a tag fits: in {"zh-CN", "ja", "de-CH"} the first two are none of
// ours, so the third gives "de". A list without a match, an empty one included, ends at "en", so
// callers get a usable code here.
TEST(ChooseLanguage, TakesTheFirstPreferenceWeSpeakElseEnglish) {
    const struct Case {
        std::vector<std::string> preferred;
        const char* code;
    } cases[] = {
        {{"pt-BR", "pt", "en"}, "pt"},
        {{"zh-CN", "ja", "de-CH"}, "de"},
        {{"zh-CN"}, "en"},
        {{}, "en"},
        {{"C"}, "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::ChooseLanguage(c.preferred), c.code) << ::testing::PrintToString(c.preferred);
}

// Empty pieces and empty variables drop out, while unknown tags stay in the list: "zz::pt" yields
// "zz" and "pt", and it is ChooseLanguage that later passes over "zz". An LC_ALL of "C" likewise
// does not hide the German LANG behind it.
TEST(EnvironmentLanguageTags, ListsLanguageThenLcAllThenLang) {
    const struct Case {
        const char* language;
        const char* lcAll;
        const char* lang;
        std::vector<std::string> tags;
        const char* chosen;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", {"de_DE.UTF-8"}, "de"},
        {"fr:de", "es_ES.UTF-8", "pt_BR.UTF-8", {"fr", "de", "es_ES.UTF-8", "pt_BR.UTF-8"}, "fr"},
        {"", "", "es_MX.UTF-8", {"es_MX.UTF-8"}, "es"},
        {"zz::pt", nullptr, "C.UTF-8", {"zz", "pt", "C.UTF-8"}, "pt"},
        {nullptr, "C", "de_DE.UTF-8", {"C", "de_DE.UTF-8"}, "de"},
        {nullptr, nullptr, nullptr, {}, "en"},
        {nullptr, nullptr, "ja_JP.UTF-8", {"ja_JP.UTF-8"}, "en"},
    };
    for (const Case& c : cases) {
        // The three values are passed in, with nullptr for an absent one, so the cases do not
        // depend on the environment of the machine that runs them.
        const std::vector<std::string> tags = game::EnvironmentLanguageTags(c.language, c.lcAll, c.lang);
        EXPECT_EQ(tags, c.tags);
        EXPECT_EQ(game::ChooseLanguage(tags), c.chosen);
    }
}

// An unknown code counts as not given and hands the choice on: "xx" as the setting falls through
// to the system's German, and "xx" as the forced language leaves the setting "pt" in charge.
TEST(ResolveLanguage, CommandLineOverSettingOverSystem) {
    const std::vector<std::string> german{"de_DE.UTF-8"};
    const struct Case {
        const char* forced;
        const char* setting;
        const char* code;
    } cases[] = {
        {"", "", "de"},   {"", "auto", "de"}, {"", "fr", "fr"},     {"es", "fr", "es"},
        {"", "xx", "de"}, {"xx", "pt", "pt"}, {"en", "auto", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::ResolveLanguage(c.forced, c.setting, german), c.code) << c.forced << "/" << c.setting;
    EXPECT_EQ(game::ResolveLanguage("", "auto", {}), "en");
}

TEST(NextLanguageSetting, CyclesAutoThenEveryLanguage) {
    std::string setting = "auto";
    std::vector<std::string> seen;
    // The cycle has six stops, so seven steps pass "auto" and show that it starts over with "en".
    for (int i = 0; i < 7; ++i) {
        setting = std::string(game::NextLanguageSetting(setting));
        seen.push_back(setting);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"en", "es", "fr", "de", "pt", "auto", "en"}));
    EXPECT_EQ(game::NextLanguageSetting(""), "en"); // absent counts as auto
    EXPECT_EQ(game::NextLanguageSetting("klingon"), "en");
}

} // namespace
