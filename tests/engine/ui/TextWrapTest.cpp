/*
 * Checks the breaking of text into lines whose width is measured by a function the caller passes
 * in. Counting characters as width lets the expected lines be worked out by hand. A table covers
 * breaks, blanks and cut text, and a second test limits how often a huge text is measured.
 */
#include "engine/ui/TextWrap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using eng::WrapText;
using Lines = std::vector<std::string>;

// One unit per character (UTF-8 continuation bytes take no width), like a monospaced font.
float Characters(std::string_view line) {
    float n = 0.0f;
    for (const char c : line)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) n += 1.0f;
    return n;
}

TEST(TextWrap, LinesBreakAtSpacesThenInsideWordsWiderThanALineAndTheRestIsCut) {
    struct Case {
        const char* text;
        float width;
        size_t maxLines;
        Lines lines;
    };
    // The three dots count towards the width: at width 8, five letters and the dots fill the line
    // exactly.
    const Case cases[] = {
        {"the quick brown fox", 10, 9, {"the quick", "brown fox"}},
        {"fits", 10, 9, {"fits"}},
        {"", 10, 9, {""}},
        {"  spaced   out  ", 20, 9, {"spaced out"}},
        {"first\nsecond line\n\nlast", 20, 9, {"first", "second line", "", "last"}},
        {"at /a/b/scenes/Main.json: bad", 8, 9, {"at", "/a/b/sce", "nes/Main", ".json:", "bad"}},
        {"ééééé", 2, 9, {"éé", "éé", "é"}}, // two bytes each, one wide
        {"abc", 0.5f, 9, {"a", "b", "c"}},  // a line holds a character however narrow
        {"one two three four five", 9, 2, {"one two", "three..."}},
        {"abcdefgh ijk", 8, 1, {"abcde..."}},
        {"one\ntwo\nthree", 10, 2, {"one", "two..."}},
        {"a b", 10, 0, {"a b"}}, // never fewer than one line
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapText(c.text, c.width, c.maxLines, Characters), c.lines) << c.text;
}

TEST(TextWrap, AHugeTextIsReadOnlyAsFarAsTheLinesKept) {
    const std::string huge(10'000'000, 'x');
    int calls = 0;
    const Lines lines = WrapText(huge, 10, 3, [&](std::string_view line) {
        ++calls;
        // Measures at most 100 characters, so an overlong candidate costs little and still comes
        // out far wider than 10.
        return Characters(line.size() > 100 ? line.substr(0, 100) : line);
    });
    EXPECT_EQ(lines, (Lines{"xxxxxxxxxx", "xxxxxxxxxx", "xxxxxxx..."}));
    // Measuring once per character would take millions of calls.
    EXPECT_LT(calls, 100);
}

} // namespace
