/*
 * Checks the text, colour and number helpers of ExtentionFun, mostly through tables of inputs and
 * wanted results. The formatting tests run with and without a runtime, because FormatEx takes its
 * builder from the current runtime and otherwise makes do with its own. Much of what is pinned
 * down is how each helper fails: FormatEx answers with a marker text, ToFloat with zero or
 * infinity, and others throw. Callers depend on these differences, so a change to one helper
 * should not bring it in line with another.
 */
#include "engine/core/Runtime.h"
#include "game/foundation/ExtentionFun.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>

namespace game {

// Lets a test take the running runtime's shared builder away and give it back.
struct ExtentionFunTestAccess {
    // Needs a live runtime, since the current one is used without a check. It returns a reference
    // to the owning pointer, so a test can move the builder out and put it back.
    static std::unique_ptr<TextBuilder>& Builder() {
        return eng::Runtime::Current()->Owned<ExtentionFun::SharedText>().builder;
    }
};

namespace {

using EF = ExtentionFun;

// Starts at 3 so that the formatted result shows the stored number and not a position or a name.
enum class Fruit { Apple = 3 };
struct Named {
    std::string ToString() const { return "named"; }
};

// The got text is already computed when the table is built, so an exception from any row ends the
// test before the first comparison.
struct TextCase {
    const char* name;
    std::string got;
    std::string want;
};

// Goes on after a mismatch and names the row, so one run shows all wrong rows of a table.
void ExpectAll(std::initializer_list<TextCase> cases) {
    for (const TextCase& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(FormatExTest, PlaceholdersOptionsAndTypes) {
    const std::string s = "txt";
    // In the escapes row, {{ becomes one brace, {0} becomes 1 and }} closes it, giving {1}. X2 and
    // D3 set a minimum of digits, so 4096 stays 1000 in hex, and the sign of -5 is not counted in
    // -005. A negative width aligns left. Hex of -1 shows its 32-bit two's complement.
    ExpectAll({
        {"int", EF::FormatEx("{0}", 5), "5"},
        {"four args", EF::FormatEx("{3}{2}{1}{0}", 1, 2, 3, 4), "4321"},
        {"repeat", EF::FormatEx("{0}-{0}", 7), "7-7"},
        {"money", EF::FormatEx("${0}", 120), "$120"},
        {"escapes", EF::FormatEx("{{{0}}}", 1), "{1}"},
        {"X2", EF::FormatEx("{0:X2}", 10), "0A"},
        {"X2 wide", EF::FormatEx("{0:X2}", 4096), "1000"},
        {"X negative", EF::FormatEx("{0:X}", -1), "FFFFFFFF"},
        {"x4", EF::FormatEx("{0:x4}", 255), "00ff"},
        {"D3", EF::FormatEx("{0:D3}", -5), "-005"},
        {"int F", EF::FormatEx("{0:F1}", 3), "3.0"},
        {"int64 min", EF::FormatEx("{0}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {"right align", EF::FormatEx("[{0,4}]", 5), "[   5]"},
        {"left align", EF::FormatEx("[{0,-4}]", 5), "[5   ]"},
        {"float", EF::FormatEx("{0}", 1.5f), "1.5"},
        {"float shortest", EF::FormatEx("{0}", 0.1f), "0.1"},
        {"double shortest", EF::FormatEx("{0}", 0.1), "0.1"},
        {"float F2", EF::FormatEx("{0:F2}", 2.5f), "2.50"},
        {"float big", EF::FormatEx("{0}", 1e20f), "1E+20"},
        {"nan", EF::FormatEx("{0}", std::nanf("")), "NaN"},
        {"bool", EF::FormatEx("{0} {1}", true, false), "True False"},
        {"char", EF::FormatEx("{0}", 'c'), "c"},
        {"literal", EF::FormatEx("{0}!", "hi"), "hi!"},
        {"string", EF::FormatEx("{0}", s), "txt"},
        {"null text", EF::FormatEx("[{0}]", static_cast<const char*>(nullptr)), "[]"},
        {"text ignores option", EF::FormatEx("{0:X2}", s), "txt"},
        {"enum", EF::FormatEx("{0}", Fruit::Apple), "3"},
        {"ToString", EF::FormatEx("{0}", Named{}), "named"},
        {"chinese", EF::FormatEx("randorm {0}", "金币"), "randorm 金币"},
    });
}

// A faulty pattern or option gives EEEE instead of an exception. That includes absurd digit counts
// and widths, which must be turned down and not carried out.
TEST(FormatExTest, ErrorsGiveEEEE) {
    ExpectAll({
        {"index without argument", EF::FormatEx("{1}", 1), "EEEE"},
        {"open brace", EF::FormatEx("{0", 1), "EEEE"},
        {"lone open", EF::FormatEx("a { b", 1), "EEEE"},
        {"lone close", EF::FormatEx("a } b", 1), "EEEE"},
        {"no index", EF::FormatEx("{}", 1), "EEEE"},
        {"bad option", EF::FormatEx("{0:Q}", 1), "EEEE"},
        {"hex of float", EF::FormatEx("{0:X2}", 1.5f), "EEEE"},
        {"huge digits", EF::FormatEx("{0:D999999999}", 1), "EEEE"},
        {"huge width", EF::FormatEx("{0,100}", 1), "EEEE"},
    });
}

TEST(FormatExTest, FiftyCharacterLimit) {
    // Holds 49 letters in spite of its name; the argument supplies the fiftieth. With 12 as the
    // argument the result would have 51, which is refused whole and not cut.
    const std::string fifty(49, 'a');
    EXPECT_EQ(EF::FormatEx(fifty + "{0}", 1), fifty + "1");
    EXPECT_EQ(EF::FormatEx(fifty + "{0}", 12), "EEEE");
    EXPECT_EQ(EF::FormatEx("{0}", std::string(51, 'b')), "EEEE");
    // The limit counts characters, not bytes: fifty Chinese characters fit, fifty-one do not.
    std::string chinese;
    // Each of these characters takes three bytes in UTF-8, so the accepted text of fifty is 150
    // bytes long and a limit counted in bytes would reject it.
    for (int i = 0; i < 49; ++i)
        chinese += "金";
    EXPECT_EQ(EF::FormatEx("{0}币", chinese), chinese + "币");
    EXPECT_EQ(EF::FormatEx("{0}币币", chinese), "EEEE");
    // Nothing carries over from a failed call.
    EXPECT_EQ(EF::FormatEx("{0}", 1), "1");
}

TEST(FormatExTest, MissingBuilderGivesStarsAndEachRuntimeHasItsOwn) {
    {
        eng::Runtime runtime;
        // Leaves the runtime alive but its builder pointer empty, the one state in which FormatEx
        // answers with stars.
        std::unique_ptr<TextBuilder> taken = std::move(ExtentionFunTestAccess::Builder());
        EXPECT_EQ(EF::FormatEx("{0}", 1), "***");
        {
            eng::Runtime next; // the current runtime while it lives, with a builder of its own
            EXPECT_EQ(EF::FormatEx("{0}", 1), "1");
        }
        // The end of the inner runtime makes the outer one current again, and its builder is still
        // missing.
        EXPECT_EQ(EF::FormatEx("{0}", 1), "***");
        ExtentionFunTestAccess::Builder() = std::move(taken);
        EXPECT_EQ(EF::FormatEx("{0}", 1), "1");
    }
    EXPECT_EQ(EF::FormatEx("{0}", 1), "1") << "without a runtime a call has a builder of its own";
}

TEST(ColorTextTest, ColorToHex) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A channel is multiplied by 255 and rounded: 0.5 gives 127.5, which goes to the even 128, or
    // 80 in hex, and 0.25 gives 63.75, so 64, or 40. Values outside the range are limited first,
    // and NaN counts as 0.
    ExpectAll({
        {"half to even", EF::ColorToHex({1.0f, 0.5f, 0.0f, 1.0f}), "FF8000FF"},
        {"mixed", EF::ColorToHex({0.25f, 0.2f, 0.75f, 0.0f}), "4033BF00"},
        {"outside 0..1 is limited", EF::ColorToHex({2.0f, -1.0f, nan, 1e30f}), "FF0000FF"},
    });
}

TEST(ColorTextTest, ColorFormat) {
    const std::string hi = EF::ColorFormat("Hi", {1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(hi, "<color=#FF8000FF>Hi</color>");
    // The opening tag takes 17 characters and the closing one 8, so two letters make 27.
    EXPECT_EQ(hi.size(), 27u);
    // The tags use 25 of the fifty characters, which leaves 25 for the content. One more throws
    // here, where FormatEx would give EEEE.
    EXPECT_EQ(EF::ColorFormat(std::string(25, 'x'), {}).size(), 50u);
    EXPECT_THROW(EF::ColorFormat(std::string(26, 'x'), {}), std::out_of_range);
    EXPECT_EQ(EF::ColorFormat("{0}", {0, 0, 0, 1}),
              "<color=#000000FF>{0}</color>"); // content is not a pattern
}

TEST(ColorTextTest, HexToColor) {
    struct Case {
        const char* hex;
        eng::Color want;
    };
    // Digits are read in pairs after any prefix. In the last row the pairs are "F ", "80" and "
    // 0", so one space beside a digit is accepted, and the seventh character is left over and
    // ignored.
    const Case cases[] = {
        {"#FF8000", {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
        {"#00FF0080", {0.0f, 1.0f, 0.0f, 128 / 255.0f}},
        {"0xff8000", {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
        {"FF8000FFAA", {1.0f, 128 / 255.0f, 0.0f, 1.0f}}, // alpha only from exactly 8 digits
        {"F 80 0 ", {15 / 255.0f, 128 / 255.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EF::HexToColor(c.hex), c.want) << c.hex;
    // Fewer than six digits after the prefix is a matter of length and gives out_of_range; enough
    // characters with a pair that is not hex gives invalid_argument.
    for (const char* shortText : {"FF80", "", "#0x12345", "0x0x0x"}) {
        EXPECT_THROW(EF::HexToColor(shortText), std::out_of_range) << shortText;
    }
    // Two spaces hold no digit and signs are not accepted. With exactly eight characters the alpha
    // pair is read as well, so its ZZ is an error.
    for (const char* bad : {"GG0000", "  0000", "+F0000", "-10000", "FF00FFZZ", "é12345"}) {
        EXPECT_THROW(EF::HexToColor(bad), std::invalid_argument) << bad;
    }
    // Round trip through ColorToHex.
    const eng::Color c(0.2f, 0.4f, 0.6f, 0.8f);
    // Compares texts and not colours, because each channel is rounded to one of 256 steps on the
    // way and the floats need not return exactly.
    EXPECT_EQ(EF::ColorToHex(EF::HexToColor(EF::ColorToHex(c))), EF::ColorToHex(c));
}

TEST(TextHelpersTest, IconFormat) {
    // Unlike FormatEx this has no limit of fifty characters: sixty letters and a tag come through
    // whole.
    ExpectAll({
        {"coin", EF::IconFormat("{0}x2", EF::IconIndex::金币), "<sprite index=1>x2"},
        {"no placeholder", EF::IconFormat("plain", EF::IconIndex::难过), "plain"},
        {"number", EF::IconFormat("{0}{0}", 15), "<sprite index=15><sprite index=15>"},
        {"long content", EF::IconFormat(std::string(60, 'a') + "{0}", 2),
         std::string(60, 'a') + "<sprite index=2>"},
    });
    // An index without an argument throws here instead of giving EEEE.
    EXPECT_THROW(EF::IconFormat("{1}", 0), std::invalid_argument);
    // The enum's number goes straight into the sprite tag, so a shifted value would show another
    // icon.
    EXPECT_EQ(static_cast<int>(EF::IconIndex::高兴2), 8);
}

TEST(TextHelpersTest, GetTimerFormat) {
    using T = EF::TimerType;
    // These are patterns for a time formatter, not times. The doubled backslash is one in the
    // actual text, where it marks the colon as literal. None and numbers outside the enum give an
    // empty text.
    ExpectAll({
        {"c", EF::GetTimerFormat(T::t_c), "c"},
        {"g", EF::GetTimerFormat(T::t_g), "g"},
        {"G", EF::GetTimerFormat(T::t_G), "G"},
        {"hh:mm:ss", EF::GetTimerFormat(T::t_hh_mm_ss), "hh\\:mm\\:ss"},
        {"hh:mm", EF::GetTimerFormat(T::t_hh_mm), "hh\\:mm"},
        {"min", EF::GetTimerFormat(T::t_m_min), "%m' min.'"},
        {"second", EF::GetTimerFormat(T::t_s_second), "%s' second.'"},
        {"mm:ss", EF::GetTimerFormat(T::t_mm_ss), "mm\\:ss"},
        {"None", EF::GetTimerFormat(T::None), ""},
        {"9", EF::GetTimerFormat(static_cast<T>(9)), ""},
        {"-1", EF::GetTimerFormat(static_cast<T>(-1)), ""},
    });
}

TEST(TextHelpersTest, IsNotNullOrEmpty) {
    EXPECT_FALSE(EF::IsNotNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(EF::IsNotNullOrEmpty(""));
    EXPECT_FALSE(EF::IsNotNullOrEmpty(std::string()));
    EXPECT_TRUE(EF::IsNotNullOrEmpty("a"));
    // A single space counts as content; nothing is trimmed.
    EXPECT_TRUE(EF::IsNotNullOrEmpty(std::string(" ")));
}

TEST(TextHelpersTest, ToInt) {
    struct Case {
        const char* text;
        std::int32_t want;
    };
    // Spaces around the number and one leading sign are accepted, and leading zeros do not change
    // the base.
    const Case good[] = {{"42", 42},
                         {" -7 ", -7},
                         {"+3", 3},
                         {"007", 7},
                         {"2147483647", 2147483647},
                         {"-2147483648", std::numeric_limits<std::int32_t>::min()}};
    for (const Case& c : good)
        EXPECT_EQ(EF::ToInt(c.text), c.want) << c.text;
    // Text of the wrong form is invalid_argument, while a well-formed number that does not fit 32
    // bits is out_of_range, even when it is too long for 64 bits.
    for (const char* bad : {"", " ", "4a", "1.0", "--1", "+", "- 1", "1 2", "0x10"}) {
        EXPECT_THROW(EF::ToInt(bad), std::invalid_argument) << bad;
    }
    for (const char* big : {"2147483648", "-2147483649", "99999999999999999999999"}) {
        EXPECT_THROW(EF::ToInt(big), std::out_of_range) << big;
    }
}

TEST(TextHelpersTest, ToFloat) {
    struct Case {
        const char* text;
        float want;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // No input here throws: malformed text gives 0, too large a number gives infinity with its
    // sign, and too small a one gives 0. A caller therefore cannot tell "abc" from a real zero.
    const Case cases[] = {
        {"1.5", 1.5f},
        {" -2.25 ", -2.25f},
        {"+3", 3.0f},
        {"1e3", 1000.0f},
        {".5", 0.5f},
        {"0.1", 0.1f},
        {"abc", 0.0f},
        {"", 0.0f},
        {"1.5x", 0.0f},
        {"+-1", 0.0f},
        {"0x10", 0.0f},
        {"1e", 0.0f},
        {"1e50", inf},
        {"-1e50", -inf},
        {"1e-50", 0.0f},
        {"100000000000000000000000000000000000000000", inf},
        {"0.0000000000000000000000000000000000000000000000000001", 0.0f},
        {"1e+999999999999", inf},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EF::ToFloat(c.text), c.want) << c.text;
}

TEST(NumberHelpersTest, PageCount) {
    struct Case {
        std::int32_t total, once, want;
    };
    // Rounds up by adding once - 1 before dividing, so 10 by 3 is 12 / 3 = 4. For -10 that is -8 /
    // 3, cut to -2, where true rounding up would give -3.
    const Case cases[] = {{10, 3, 4}, {9, 3, 3}, {0, 5, 0}, {1, 1, 1}, {-10, 3, -2}};
    for (const Case& c : cases)
        EXPECT_EQ(EF::PageCount(c.total, c.once), c.want) << c.total << "/" << c.once;
    EXPECT_THROW(EF::PageCount(10, 0), std::invalid_argument);
    // The result would lie above the largest int32, so it throws instead of overflowing.
    EXPECT_THROW(EF::PageCount(std::numeric_limits<std::int32_t>::min(), -1), std::out_of_range);
}

TEST(NumberHelpersTest, DecomposeHdrColor) {
    Color32 base;
    // Starts at a value none of the cases expects, so an output that was not written would show.
    float exposure = -1.0f;
    // The brightest channel, 2, is mapped to 191, which gives a scale of 95.5. The others follow
    // as 95.5, rounded to 96, and 47.75, rounded to 48. The exposure is log2(255 / 95.5), about
    // 1.4169.
    EF::DecomposeHdrColor({2.0f, 1.0f, 0.5f, 1.0f}, base, exposure);
    EXPECT_EQ(base, (Color32{191, 96, 48, 255}));
    EXPECT_NEAR(exposure, std::log2(255.0f / 95.5f), 1e-5);
    EXPECT_NEAR(exposure, 1.4169f, 1e-4);

    // With no colour channel above 1 there is nothing to scale: each is multiplied by 255 and
    // rounded, and the exposure is 0.
    EF::DecomposeHdrColor({0.2f, 0.5f, 0.75f, 0.5f}, base, exposure);
    EXPECT_EQ(base, (Color32{51, 128, 191, 128}));
    EXPECT_EQ(exposure, 0.0f);

    // Alpha is limited to 255 and has no part in the exposure, so a bright alpha on black still
    // gives 0.
    EF::DecomposeHdrColor({0.0f, 0.0f, 0.0f, 2.0f}, base, exposure);
    EXPECT_EQ(base, (Color32{0, 0, 0, 255}));
    EXPECT_EQ(exposure, 0.0f);

    // Hostile channels must not reach an undefined conversion.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EF::DecomposeHdrColor({nan, inf, -inf, nan}, base, exposure);
    // Only the alpha is pinned down, where NaN becomes 0; the colour channels may come out as any
    // byte.
    EXPECT_EQ(base.a, 0);
}

TEST(NumberHelpersTest, VectorHelpers) {
    // Subtracts component by component, the second vector from the first.
    EXPECT_EQ(EF::Sub({3, 2, 1}, {1, 1, 1}), eng::Vec3(2, 1, 0));
    EXPECT_EQ(EF::One(), eng::Vec3(1, 1, 1));
}

} // namespace
} // namespace game
