// The text, colour and number helpers of ExtentionFun.
#include "engine/core/Runtime.h"
#include "game/foundation/ExtentionFun.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace game {

namespace {

bool IsBlank(char c) {
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    // The test does not depend on the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Double to integer without undefined behaviour: NaN gives 0, the rest is clamped.
std::int64_t ClampToInt64(double v) {
    // NaN must be caught first: every comparison with it is false, so it would fall through to the
    // cast, which is undefined for NaN.
    if (std::isnan(v)) return 0;
    constexpr double limit = 9223372036854775808.0; // 2^63, exact in double
    // The two tests differ on purpose: 2^63 itself does not fit and is clamped, while -2^63 is the
    // smallest valid value and goes on to the cast.
    if (v >= limit) return std::numeric_limits<std::int64_t>::max();
    if (v < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// Keeps the value modulo 256 instead of limiting it: 300 gives 44 and -1 gives 255. Callers that
// need a limit apply it themselves.
std::uint8_t LowByte(double v) {
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(ClampToInt64(v)) & 0xFF);
}

// A channel limited to 0..1, times 255, rounded halves to even.
std::uint8_t UnitToByte(float c) {
    // `std::clamp` would hand a NaN through, so it becomes 0 beforehand. As an example, 0.5 gives
    // 127.5 and rounds to the even 128.
    const float limited = std::isnan(c) ? 0.0f : std::clamp(c, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(eng::RoundHalfEven(static_cast<double>(limited * 255.0f)));
}

// One hexadecimal byte written by two characters, blanks around the digits allowed.
std::uint8_t HexByte(std::string_view two) {
    const std::string_view digits = TrimBlanks(two);
    unsigned value = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // `from_chars` also succeeds on a leading part, as in "1G", where it stops at the G; comparing
    // the end pointer rejects that. A sign is refused too, since the target is unsigned.
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size())
        throw std::invalid_argument("hex: \"" + std::string(two) + "\" is not a hexadecimal byte");
    return static_cast<std::uint8_t>(value);
}

// Removes every occurrence of `what`, scanning once from the left.
std::string RemoveAll(std::string_view text, std::string_view what) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Pieces that come together through a removal are not looked at again: "00xx" without "0x"
        // leaves "0x". `what` must not be empty, because an empty match would never advance `i`.
        if (text.substr(i, what.size()) == what) {
            i += what.size();
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    return out;
}

// Decimal order of magnitude of a number text that from_chars found out of range: positive means
// too large (infinity), negative too small (zero).
long DecimalOrder(std::string_view number) {
    size_t i = 0;
    if (i < number.size() && number[i] == '-') ++i;
    long order = 0;
    bool seenNonZero = false;
    bool afterPoint = false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (c != '0') seenNonZero = true;
            // Digits before the point count from the first non-zero one, zeros right after the
            // point count down: "123.4" gives 3 and "0.001" gives -2.
            if (!afterPoint && seenNonZero) ++order;
            if (afterPoint && !seenNonZero) --order;
        } else {
            break; // the exponent follows
        }
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            negativeExponent = number[i] == '-';
            ++i;
        }
        long exponent = 0;
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
            exponent =
                std::min(exponent * 10 + (number[i] - '0'), 1000000L); // saturate: only the sign matters
        // The written exponent shifts the order found so far: "1e50" gives 1 + 50 = 51, "1e-50"
        // gives 1 - 50 = -49.
        order += negativeExponent ? -exponent : exponent;
    }
    return order;
}

} // namespace

std::unique_ptr<TextBuilder>& ExtentionFun::SharedBuilder(std::unique_ptr<TextBuilder>& spare) {
    if (eng::Runtime* runtime = eng::Runtime::Current()) return runtime->Owned<SharedText>().builder;
    spare = std::make_unique<TextBuilder>(kBuilderLength);
    return spare;
}

std::string ExtentionFun::FormatExList(std::string_view format, std::span<const FormatArg> args) {
    std::unique_ptr<TextBuilder> spare;
    std::unique_ptr<TextBuilder>& builder = SharedBuilder(spare);
    if (!builder) return "***";
    try {
        builder->Clear();
        AppendFormat(*builder, format, args);
        return builder->Text();
    } catch (...) {
        return "EEEE";
    }
}

std::string ExtentionFun::ColorToHex(const eng::Color& color) {
    std::int32_t channels[4] = {};
    const float values[4] = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < 4; ++i) {
        const double rounded = eng::RoundHalfEven(static_cast<double>(values[i] * 255.0f));
        // Outside 0..1 a channel would need more than two digits: keep the text eight digits long.
        channels[i] = static_cast<std::int32_t>(std::clamp<std::int64_t>(ClampToInt64(rounded), 0, 255));
    }
    std::unique_ptr<TextBuilder> spare;
    std::unique_ptr<TextBuilder>& builder = SharedBuilder(spare);
    if (!builder) throw std::runtime_error("ColorToHex: the shared text builder is missing");
    builder->Clear();
    const FormatArg args[] = {channels[0], channels[1], channels[2], channels[3]};
    AppendFormat(*builder, colorToHexFormat, args);
    return builder->Text();
}

std::string ExtentionFun::ColorFormat(std::string_view content, const eng::Color& color) {
    const std::string hex = ColorToHex(color);
    std::unique_ptr<TextBuilder> spare;
    std::unique_ptr<TextBuilder>& builder = SharedBuilder(spare);
    builder->Clear();
    const FormatArg args[] = {hex, content};
    AppendFormat(*builder, stringColorFormat, args);
    return builder->Text();
}

eng::Color ExtentionFun::HexToColor(std::string_view hex) {
    // Only the lower-case "0x" is removed. Both "#FF8000" and "0xFF8000" become "FF8000", which
    // reads as 255, 128, 0 with alpha 255.
    const std::string text = RemoveAll(RemoveAll(hex, "0x"), "#");
    if (text.size() < 6)
        throw std::out_of_range("hex: \"" + std::string(hex) + "\" has fewer than six hexadecimal digits");
    const std::string_view t = text;
    const std::uint8_t r = HexByte(t.substr(0, 2));
    const std::uint8_t g = HexByte(t.substr(2, 2));
    const std::uint8_t b = HexByte(t.substr(4, 2));
    // Alpha is read only at exactly eight characters; with any other length the characters after
    // the sixth are ignored.
    const std::uint8_t a = t.size() == 8 ? HexByte(t.substr(6, 2)) : 255;
    return eng::Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

std::string ExtentionFun::IconFormat(std::string_view content, IconIndex iconName) {
    return IconFormat(content, static_cast<std::int32_t>(iconName));
}

std::string ExtentionFun::IconFormat(std::string_view content, std::int32_t iconIndex) {
    const std::string tag = "<sprite index=" + std::to_string(iconIndex) + ">";
    // A local builder leaves the shared one, and its length limit, out of this.
    TextBuilder out;
    const FormatArg args[] = {tag};
    try {
        // Only `std::invalid_argument` is rethrown with the parameter name in front; other
        // exceptions pass unchanged.
        AppendFormat(out, content, args);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string("content: ") + e.what());
    }
    return out.Text();
}

std::string ExtentionFun::GetTimerFormat(TimerType timerType) {
    switch (timerType) {
    case TimerType::t_c:
        return "c";
    case TimerType::t_g:
        return "g";
    case TimerType::t_G:
        return "G";
    case TimerType::t_hh_mm_ss:
        // The doubled backslashes are C++ escapes; the returned text has a single one before each
        // colon.
        return "hh\\:mm\\:ss";
    case TimerType::t_hh_mm:
        return "hh\\:mm";
    case TimerType::t_m_min:
        return "%m' min.'";
    case TimerType::t_s_second:
        return "%s' second.'";
    case TimerType::t_mm_ss:
        return "mm\\:ss";
    case TimerType::None:
        return "";
    }
    // Reached only by numbers cast to `TimerType` that match no enumerator.
    return "";
}

std::int32_t ExtentionFun::ToInt(std::string_view str) {
    const std::string_view t = TrimBlanks(str);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    // Covers empty text, blanks alone and a sign without digits.
    if (i == t.size())
        throw std::invalid_argument("str: \"" + std::string(str) + "\" is not a decimal integer");
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            throw std::invalid_argument("str: \"" + std::string(str) + "\" is not a decimal integer");
        if (!tooLarge) {
            // Cannot overflow: `magnitude` is at most 2^31 before the step, and ten times that
            // fits easily in 64 bits.
            magnitude = magnitude * 10 + (t[i] - '0');
            // The bound is 2^31, not 2^31 - 1, so that "-2147483648" is accepted; the positive
            // "2147483648" passes here and fails the range check below. Since digits are still
            // checked, "99999999999x" is reported as malformed, not as out of range.
            tooLarge = magnitude > std::int64_t{1} << 31; // keep checking the digits, stop counting
        }
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (tooLarge || v > std::numeric_limits<std::int32_t>::max() ||
        v < std::numeric_limits<std::int32_t>::min())
        throw std::out_of_range("str: \"" + std::string(str) + "\" is outside the 32-bit range");
    return static_cast<std::int32_t>(v);
}

float ExtentionFun::ToFloat(std::string_view str) {
    std::string_view t = TrimBlanks(str);
    // from_chars takes no '+', the game's texts may have one.
    if (t.size() > 1 && t[0] == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
    if (t.empty()) return 0.0f;
    float value = 0.0f;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    // Text left over after the number makes the whole input count as no number, so "1.5x" gives 0.
    // This comes before the range test, so an out-of-range number with trailing text gives 0 as
    // well.
    if (r.ptr != t.data() + t.size()) return 0.0f;
    if (r.ec == std::errc::result_out_of_range) {
        const bool negative = t[0] == '-';
        // `from_chars` reports too large and too small with the same error and leaves `value`
        // alone, so the text itself has to tell them apart: "1e50" gives infinity, "-1e-60" gives
        // -0.
        if (DecimalOrder(t) > 0)
            return negative ? -std::numeric_limits<float>::infinity()
                            : std::numeric_limits<float>::infinity();
        return negative ? -0.0f : 0.0f;
    }
    if (r.ec != std::errc()) return 0.0f;
    return value;
}

std::int32_t ExtentionFun::PageCount(std::int32_t total, std::int32_t onceCount) {
    if (onceCount == 0) throw std::invalid_argument("onceCount: must not be 0");
    // This one quotient, 2^31, does not fit, and both the division and the remainder would be
    // undefined.
    if (total == std::numeric_limits<std::int32_t>::min() && onceCount == -1)
        throw std::out_of_range("total: the page count does not fit 32 bits");
    // 7 items at 3 per page give 2 + 1 = 3 pages, 6 give 2, and 0 gives 0. Truncation goes toward
    // zero, so -7 at 3 gives -2 + 1 = -1.
    return total / onceCount + (total % onceCount != 0 ? 1 : 0);
}

void ExtentionFun::DecomposeHdrColor(const eng::Color& linearColorHdr, Color32& baseLinearColor,
                                     float& exposure) {
    const eng::Color& c = linearColorHdr;
    // Alpha is final here and takes no part in the exposure; red, green and blue are written again
    // in both branches below.
    baseLinearColor = Color32{UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), UnitToByte(c.a)};
    const float rg = c.r > c.g ? c.r : c.g;
    const float m = rg > c.b ? rg : c.b;
    const float minUnit = 1.0f / 255.0f;
    // A largest channel of 0, or from 1/255 to 1, needs no exposure. Smaller positive ones go on
    // to the scaling and get a negative exposure.
    if (m == 0.0f || (m >= minUnit && m <= 1.0f)) {
        exposure = 0.0f;
        baseLinearColor.r = LowByte(eng::RoundHalfEven(static_cast<double>(c.r * 255.0f)));
        baseLinearColor.g = LowByte(eng::RoundHalfEven(static_cast<double>(c.g * 255.0f)));
        baseLinearColor.b = LowByte(eng::RoundHalfEven(static_cast<double>(c.b * 255.0f)));
        return;
    }
    // The largest channel is mapped to 191 and the exposure is log2(255 * m / 191). With m = 2 the
    // scale is 95.5 and the exposure about 1.42; a channel of 2 becomes 191 and one of 1 becomes
    // 96.
    const float scale = static_cast<float>(k_MaxByteForOverexposedColor) / m;
    exposure = std::log(255.0f / scale) / std::log(2.0f);
    const auto scaled = [&](float channel) {
        // Rounding up could lift the largest channel to 192 after a tiny floating-point error; the
        // minimum holds it at 191.
        return std::min<std::uint8_t>(k_MaxByteForOverexposedColor, LowByte(std::ceil(channel * scale)));
    };
    baseLinearColor.r = scaled(c.r);
    baseLinearColor.g = scaled(c.g);
    baseLinearColor.b = scaled(c.b);
}

const eng::Vec3& ExtentionFun::One() {
    // Built at first use and kept until the program ends, so the returned reference can be held.
    static const eng::Vec3 one(1.0f, 1.0f, 1.0f);
    return one;
}

} // namespace game
