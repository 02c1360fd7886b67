// The strings tables: a file read whole or refused naming the faulty member, the numbers filled
// into their places, and the running game's lookup falling back to English, then to the key.
#include "game/data/StringTable.h"

#include "DataWorld.h"
#include "engine/core/Log.h"
#include "game/data/Languages.h"
#include "game/data/Words.h"
#include "tests/common/SourceTree.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(StringTable, ReadsAFileOfKeysAndTexts) {
    const game::StringTable t = game::StringTable::FromJson(
        json{{"language", "de"}, {"strings", {{"buy.full", "Voll"}, {"collect", "{amount}$ holen"}}}},
        "de.json");
    EXPECT_EQ(t.language(), "de");
    // Find returns nullptr for an unknown key, so the pointer is asserted before it is
    // dereferenced.
    ASSERT_NE(t.Find("buy.full"), nullptr);
    EXPECT_EQ(*t.Find("buy.full"), "Voll");
    EXPECT_EQ(t.Find("nope"), nullptr);
    EXPECT_EQ(t.entries().size(), 2u);
}

// The expected text starts with the file's name and continues with the path to the member, down to
// a single string's key. Members the format does not know are refused as well, so a misspelt name
// is reported instead of being ignored.
TEST(StringTable, RefusesAFaultyFileNamingWhere) {
    const struct Case {
        json data;
        const char* message;
    } cases[] = {
        {json::array(), "de.json: expected an object"},
        {json{{"strings", json::object()}}, "de.json.language:"},
        {json{{"language", ""}, {"strings", json::object()}}, "de.json.language:"},
        {json{{"language", "de"}}, "de.json.strings:"},
        {json{{"language", "de"}, {"strings", {{"buy.full", 3}}}},
         "de.json.strings.buy.full: expected a text"},
        {json{{"language", "de"}, {"strings", json::object()}, {"extra", 1}},
         "de.json.extra: unknown member"},
    };
    for (const Case& c : cases) {
        try {
            game::StringTable::FromJson(c.data, "de.json");
            ADD_FAILURE() << "accepted " << c.data.dump();
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A name without a value keeps its braces, so a gap remains visible. A doubled opening brace
// writes one brace and starts no place, while closing braces are copied as they are: "{{amount}}"
// becomes "{amount}}". An opening brace without an end is plain text.
TEST(FillPlaceholders, PutsEachValueInItsPlace) {
    const game::TextValue values[] = {{"amount", "1.79K"}, {"time", "2 h 5 min"}};
    const struct Case {
        const char* text;
        const char* filled;
    } cases[] = {
        {"Collect {amount}$", "Collect 1.79K$"},
        {"{amount}$ ({time}) {amount}", "1.79K$ (2 h 5 min) 1.79K"},
        {"no places", "no places"},
        {"{missing} stays", "{missing} stays"},
        {"{{amount}} is written", "{amount}} is written"},
        {"open { without end", "open { without end"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::FillPlaceholders(c.text, values), c.filled) << c.text;
    // The names must follow the same rule as the filling, so "{{c}" is not counted as a place.
    EXPECT_EQ(game::PlaceholderNames("{a} and {b}, {{c}"), (std::vector<std::string>{"a", "b"}));
}

// The designer's tables: each language says every English text, with the same places to fill
// (a missing one would show "{amount}", an extra one a number the game never gives).
TEST(StringsTables, EveryLanguageHasEveryEnglishKeyWithItsPlaces) {
    // Reads the real tables from the source tree, not a made-up world, so a faulty or incomplete
    // translation fails here.
    const eng::AssetStore assets(mf::test::SourceAssetsDir());
    const game::StringTable english = game::ReadStringTable(assets, game::kEnglish);
    for (std::string_view code : game::kLanguages) {
        const game::StringTable table = game::ReadStringTable(assets, code);
        for (const auto& [key, text] : english.entries()) {
            const std::string* said = table.Find(key);
            if (!said) {
                ADD_FAILURE() << code << " lacks " << key;
                // Goes on to the next key, which avoids the null pointer and lets one run report
                // all the missing keys.
                continue;
            }
            std::vector<std::string> want = game::PlaceholderNames(text), got = game::PlaceholderNames(*said);
            // Languages may put their places in a different order, so the names are sorted before
            // comparing. Repeats stay in the lists, so a place used twice in English has to be
            // used twice in the translation.
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << code << " " << key << ": \"" << *said << "\"";
            EXPECT_FALSE(said->empty()) << code << " " << key;
        }
        // The opposite direction finds keys that English lacks, such as a renamed key left behind
        // in a translation.
        for (const auto& [key, text] : table.entries())
            EXPECT_NE(english.Find(key), nullptr) << code << " has " << key << ", which English does not";
    }
}

// Gives each test a fresh world with three small tables, each lacking or breaking something a test
// needs. German has no "lawn.number", so that key must fall back to English. The French file
// declares itself as "es", and Portuguese has no file at all.
class Words : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to exist before the tables are written into it.
        std::filesystem::create_directories(world.root / "strings");
        world.Write(
            "strings/en.json",
            json{{"language", "en"}, {"strings", {{"buy.full", "Full"}, {"lawn.number", "Lawn {number}"}}}});
        world.Write("strings/de.json", json{{"language", "de"}, {"strings", {{"buy.full", "Voll"}}}});
        world.Write("strings/fr.json", json{{"language", "es"}, {"strings", json::object()}});
    }
    datatest::DataWorld world;
};

// The first lookups come before UseLanguage on purpose: English must work without any choice
// having been made. After the switch to German, a missing key is looked up in English, and its
// places are still filled.
TEST_F(Words, EnglishBeforeAnyChoiceAndBehindEveryLanguage) {
    EXPECT_EQ(game::CurrentLanguage(), "en");
    EXPECT_EQ(game::Text("buy.full"), "Full");
    game::UseLanguage("de");
    EXPECT_EQ(game::CurrentLanguage(), "de");
    EXPECT_EQ(game::Text("buy.full"), "Voll");
    EXPECT_EQ(game::Text("lawn.number", {{"number", "2"}}), "Lawn 2"); // not in de: English
}

TEST_F(Words, AKeyNoTableHasShowsItselfAndIsSaidOnce) {
    // Marks the end of the log, so that the count below leaves out lines written before this test.
    const eng::Log::Cursor from = eng::Log::End();
    EXPECT_EQ(game::Text("no.such"), "no.such");
    EXPECT_EQ(game::Text("no.such"), "no.such");
    int said = 0;
    for (const eng::LogLine& e : eng::Log::LinesSince(from))
        if (e.text.find("no.such") != std::string::npos) ++said;
    // Two lookups give one line, so a text looked up again and again does not flood the log.
    EXPECT_EQ(said, 1);
}

TEST_F(Words, AMissingOrMislabelledTableIsRefusedAndChangesNothing) {
    // German is chosen first because it differs from the default. If a refused switch reset the
    // language or dropped the loaded table, the last two checks would see English.
    game::UseLanguage("de");
    EXPECT_THROW(game::UseLanguage("pt"), eng::AssetError);
    EXPECT_THROW(game::UseLanguage("fr"), eng::AssetError); // says it is "es"
    EXPECT_EQ(game::CurrentLanguage(), "de");
    EXPECT_EQ(game::Text("buy.full"), "Voll");
}

} // namespace
