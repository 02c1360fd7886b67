/*
 * Checks the parser that splits marked-up text into coloured runs, sprites and the plain text that
 * remains without the tags. A table of cases drives one parameterised test, which compares runs
 * and sprites field by field and rebuilds the plain text from the expected runs. Smaller tests
 * cover the colour of sprites, the base colour and the parsing of colour values. A seeded random
 * test feeds in broken markup and checks how the parts of the result fit together. A tag that
 * cannot be understood is expected to come through as ordinary text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using eng::Color;
using eng::ParseRichText;

const Color kWhite(1, 1, 1, 1);
const Color kRed(1, 0, 0, 1);
const Color kGreen(0, 1, 0, 1);
// Alpha written as the hex pair 80 is 128 of 255, about 0.502, so a plain 0.5 would not be the
// same value.
const Color kHalfBlue(0, 0, 1, 128.0f / 255.0f);

// An expected stretch of text in one colour. It has no start offset, since the test works that out
// from the runs before it.
struct Run {
    std::string text;
    Color color;
};
// An expected sprite, given by index or by name: index is -1 when the tag gives a name, and name
// is empty when it gives an index. The position is an offset into the plain text, where tags take
// no room.
struct Sprite {
    int index;
    std::string name;
    size_t position;
};

// One row of the table. The label also becomes the test's name, so it must stay unique once its
// punctuation is replaced.
struct Case {
    std::string label;
    std::string input;
    std::vector<Run> runs;
    std::vector<Sprite> sprites;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label << ": " << c.input;
}

class RichTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextCases, Parses) {
    const Case& c = GetParam();
    const eng::RichText rt = ParseRichText(c.input, kWhite);
    std::string plain;
    // A wrong count ends the test here, before the loop indexes both lists.
    ASSERT_EQ(rt.runs.size(), c.runs.size()) << c.input;
    for (size_t i = 0; i < c.runs.size(); ++i) {
        EXPECT_EQ(rt.runs[i].text, c.runs[i].text) << c.input << " run " << i;
        EXPECT_EQ(rt.runs[i].color, c.runs[i].color) << c.input << " run " << i;
        // At this point plain holds just the earlier runs, so its size is where this run must
        // start. Appending before the check would break it.
        EXPECT_EQ(rt.runs[i].start, plain.size()) << c.input << " run " << i;
        plain += c.runs[i].text;
    }
    EXPECT_EQ(rt.plain, plain);
    ASSERT_EQ(rt.sprites.size(), c.sprites.size()) << c.input;
    for (size_t i = 0; i < c.sprites.size(); ++i) {
        EXPECT_EQ(rt.sprites[i].index, c.sprites[i].index) << c.input;
        EXPECT_EQ(rt.sprites[i].name, c.sprites[i].name) << c.input;
        EXPECT_EQ(rt.sprites[i].position, c.sprites[i].position) << c.input;
    }
}

// Each row gives label, input, expected runs and expected sprites. In the shorthand row two
// letters come before the sprite, so its position is 2. Neighbouring runs of equal colour are
// expected as one run, which is why a white tag on white text yields a single "abc". Malformed
// tags must come back letter for letter, for example a colour of five hex digits or an index too
// large for a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextCases,
    ::testing::Values(
        Case{"plain", "$25", {{"$25", kWhite}}, {}}, Case{"empty", "", {}, {}},
        Case{"colour", "a<color=#FF0000>b</color>c", {{"a", kWhite}, {"b", kRed}, {"c", kWhite}}, {}},
        Case{"colour with alpha", "<color=#0000FF80>x</color>", {{"x", kHalfBlue}}, {}},
        Case{"lower-case hex and short form",
             "<color=#00ff00>g</color><COLOR=#f00>r</COLOR>",
             {{"g", kGreen}, {"r", kRed}},
             {}},
        Case{"named and quoted",
             "<color=red>r</color><color=\"#00FF00\">g</color>",
             {{"r", kRed}, {"g", kGreen}},
             {}},
        Case{"nesting",
             "<color=#FF0000>r<color=#00FF00>g</color>r</color>w",
             {{"r", kRed}, {"g", kGreen}, {"r", kRed}, {"w", kWhite}},
             {}},
        Case{"unclosed colour runs to the end", "<color=#FF0000>abc", {{"abc", kRed}}, {}},
        Case{"same colour merges", "a<color=#FFFFFF>b</color>c", {{"abc", kWhite}}, {}},
        Case{"sprite by name", "<sprite name=\"SetIcon\">23$", {{"23$", kWhite}}, {{-1, "SetIcon", 0}}},
        Case{"sprite by unquoted name", "x<sprite name=SetIcon>", {{"x", kWhite}}, {{-1, "SetIcon", 1}}},
        Case{"sprite by index", "<sprite index=1>x2", {{"x2", kWhite}}, {{1, "", 0}}},
        Case{"sprite shorthand", "ab<sprite=12>", {{"ab", kWhite}}, {{12, "", 2}}},
        Case{"sprite with extra attribute", "<sprite index=3 tint=1>", {}, {{3, "", 0}}},
        Case{"quoted name with a blank", "<sprite name='Gold Coin'>", {}, {{-1, "Gold Coin", 0}}},
        Case{"unknown tag is text", "<b>bold</b>", {{"<b>bold</b>", kWhite}}, {}},
        Case{"unmatched close is text", "a</color>b", {{"a</color>b", kWhite}}, {}},
        Case{"bad hex is text", "<color=#GG0000>x", {{"<color=#GG0000>x", kWhite}}, {}},
        Case{"hex of wrong length is text", "<color=#FF000>x", {{"<color=#FF000>x", kWhite}}, {}},
        Case{"colour without hash is text", "<color=FF0000>x", {{"<color=FF0000>x", kWhite}}, {}},
        Case{"sprite without target is text", "<sprite>", {{"<sprite>", kWhite}}, {}},
        Case{"negative index is text", "<sprite index=-1>", {{"<sprite index=-1>", kWhite}}, {}},
        Case{
            "huge index is text", "<sprite index=99999999999>", {{"<sprite index=99999999999>", kWhite}}, {}},
        Case{"unterminated quote is text", "<sprite name=\"X>", {{"<sprite name=\"X>", kWhite}}, {}},
        Case{"empty name is text", "<sprite name=\"\">", {{"<sprite name=\"\">", kWhite}}, {}},
        Case{"no closing bracket", "a<color=#FF0000", {{"a<color=#FF0000", kWhite}}, {}},
        Case{"second < starts the tag", "1 < 2<color=#FF0000>r", {{"1 < 2", kWhite}, {"r", kRed}}, {}},
        Case{"lone brackets", "<>><", {{"<>><", kWhite}}, {}},
        Case{"utf-8 passes through",
             "<color=#FF0000>超出</color>单位",
             {{"超出", kRed}, {"单位", kWhite}},
             {}},
        Case{"sprite takes the current colour", "<color=#FF0000><sprite index=0></color>", {}, {{0, "", 0}}}),
    [](const auto& info) {
        // GoogleTest allows just letters, digits and underscores here, so "sprite by name" becomes
        // "sprite_by_name".
        std::string s;
        // The cast in the loop matters: isalnum is undefined for a negative char.
        for (char ch : info.param.label)
            s += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return s;
    });

TEST(RichTextTest, SpriteCarriesTheColourInEffect) {
    // The table does not compare sprite colours, so this is where they are checked. The second
    // sprite follows the closing tag and must be back at the base colour.
    const auto rt = ParseRichText("<color=#FF0000><sprite name=a></color><sprite name=b>", kWhite);
    ASSERT_EQ(rt.sprites.size(), 2u);
    EXPECT_EQ(rt.sprites[0].color, kRed);
    EXPECT_EQ(rt.sprites[1].color, kWhite);
}

TEST(RichTextTest, BaseColourAppliesOutsideTags) {
    // Grey, so that a parser falling back on white would fail.
    const Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    const auto rt = ParseRichText("a<color=#FF0000>b</color>", grey);
    ASSERT_EQ(rt.runs.size(), 2u);
    EXPECT_EQ(rt.runs[0].color, grey);
}

// Random strings built mostly from tag material: parsing must never crash, and what it returns
// must hold together (runs cover the plain text in order, sprites sit inside it).
TEST(RichTextTest, RandomInputKeepsTheInvariants) {
    const std::vector<std::string> pieces = {"<",
                                             ">",
                                             "/",
                                             "=",
                                             "#",
                                             "\"",
                                             "'",
                                             " ",
                                             "color",
                                             "COLOR",
                                             "sprite",
                                             "name",
                                             "index",
                                             "FF",
                                             "00",
                                             "a9",
                                             "0",
                                             "1",
                                             "-",
                                             "x",
                                             "</color>",
                                             "<color=#FF0000>",
                                             "<sprite=",
                                             "<sprite name=",
                                             "\xe5\x8d\x95",
                                             "\0"};
    // A fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 gen(12345);
    for (int iteration = 0; iteration < 20000; ++iteration) {
        std::string s;
        const int n = std::uniform_int_distribution<int>(0, 24)(gen);
        for (int i = 0; i < n; ++i) {
            // About one piece in eight is a raw byte, which can be zero or can cut a UTF-8
            // character short.
            if (gen() % 8 == 0)
                s += static_cast<char>(gen() % 256); // any byte at all
            else
                s += pieces[gen() % pieces.size()];
        }
        const auto rt = ParseRichText(s);
        std::string joined;
        for (size_t i = 0; i < rt.runs.size(); ++i) {
            // An empty run would have no place in the plain text, and two neighbours of one colour
            // should have been merged.
            ASSERT_FALSE(rt.runs[i].text.empty()) << s;
            ASSERT_EQ(rt.runs[i].start, joined.size()) << s;
            if (i > 0) {
                ASSERT_FALSE(rt.runs[i].color == rt.runs[i - 1].color) << s;
            }
            joined += rt.runs[i].text;
        }
        ASSERT_EQ(joined, rt.plain) << s;
        // Parsing takes tags out and adds nothing, so the plain text cannot outgrow its input.
        ASSERT_LE(rt.plain.size(), s.size()) << s;
        size_t last = 0;
        for (const auto& sp : rt.sprites) {
            ASSERT_LE(sp.position, rt.plain.size()) << s;
            // Equal positions are allowed, since two sprites with no text between them share one.
            ASSERT_GE(sp.position, last) << s;
            // A sprite needs a usable index or a name; a tag with neither has to stay text.
            ASSERT_TRUE(sp.index >= 0 || !sp.name.empty()) << s;
            last = sp.position;
        }
    }
}

TEST(RichTextTest, ColourParsing) {
    struct C {
        std::string text;
        bool ok;
        Color want;
    };
    // Short forms double each digit, so the 8 in "#0008" becomes hex 88, which is 136 of 255. Rows
    // marked false leave the colour empty because it is not compared.
    const std::vector<C> cases = {
        {"#FFFFFF", true, {1, 1, 1, 1}},
        {"#000000FF", true, {0, 0, 0, 1}},
        {"#fff", true, {1, 1, 1, 1}},
        {"#0008", true, {0, 0, 0, 136.0f / 255.0f}},
        {"White", true, {1, 1, 1, 1}},
        {"#", false, {}},
        {"", false, {}},
        {"#12345", false, {}},
        {"#1234567", false, {}},
        {"magenta", false, {}},
    };
    for (const C& c : cases) {
        // Starts outside the normal range, so a parser that reports success without writing a
        // colour is caught.
        Color got(9, 9, 9, 9);
        EXPECT_EQ(eng::ParseTagColor(c.text, got), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(got, c.want) << c.text;
        }
    }
}

} // namespace
