/*
 * Expands a pattern in one left-to-right pass, copying plain runs and doubled braces and splitting
 * each item into an index, a width and an option. The option goes uninterpreted to
 * FormatArg::Write, which picks a writer by the argument's type; the numeric writers parse it
 * there, so a bad option surfaces only when its item is written. An item is first written without
 * padding, then widened by what is still lacking. Text appended before an exception stays in the
 * builder.
 */
#include "game/foundation/CompositeFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace game {

namespace {

// Digit counts and widths above this cannot fit any builder the game uses; refusing them early also
// keeps a hostile pattern from asking for huge padding.
constexpr size_t kMaxCount = 1000;

struct Option {
    char kind = 0;          // upper-case letter, 0 when the option is empty
    bool lowerCase = false; // for 'X': hexadecimal digits in lower case
    int digits = -1;        // -1 when no digit count follows the letter
};

[[noreturn]] void BadOption(std::string_view option) {
    throw std::invalid_argument("format: unsupported option \"" + std::string(option) + "\"");
}

// Splits an option into its letter and count: "x4" gives kind 'X', lowerCase true and digits 4,
// while "X" leaves digits at -1 so that each writer can choose its own default. Whether the letter
// is supported is left to the caller.
Option ParseOption(std::string_view option) {
    Option o;
    if (option.empty()) return o;
    const char c = option[0];
    if (c >= 'a' && c <= 'z') {
        o.kind = static_cast<char>(c - 'a' + 'A');
        o.lowerCase = true;
    } else if (c >= 'A' && c <= 'Z') {
        o.kind = c;
    } else {
        BadOption(option);
    }
    if (option.size() > 1) {
        size_t n = 0;
        for (const char d : option.substr(1)) {
            if (d < '0' || d > '9') BadOption(option);
            n = n * 10 + static_cast<size_t>(d - '0');
            // Checked after each digit, so n cannot overflow however long the option is; 1000
            // itself still passes.
            if (n > kMaxCount)
                throw std::out_of_range("format: digit count too large in \"" + std::string(option) + "\"");
        }
        o.digits = static_cast<int>(n);
    }
    return o;
}

// The sign stands outside the digit count: -42 with minDigits 4 becomes "-0042".
void WriteDigits(TextBuilder& out, bool negative, std::string_view digits, int minDigits) {
    if (negative) out.Append('-');
    // The test for a positive count must come first, since -1 cast to size_t would ask for an
    // enormous padding.
    if (minDigits > 0 && static_cast<size_t>(minDigits) > digits.size())
        out.Append('0', static_cast<size_t>(minDigits) - digits.size());
    out.Append(digits);
}

// Takes the value in two forms: sign and magnitude for decimal output, the raw bits for
// hexadecimal. The 24-byte buffer holds the longest result, 20 decimal digits for 64 bits, so the
// conversions need no error check.
void WriteInteger(TextBuilder& out, std::string_view option, bool negative, std::uint64_t magnitude,
                  std::uint64_t bitPattern) {
    const Option o = ParseOption(option);
    std::array<char, 24> buf{};
    switch (o.kind) {
    case 0:
    case 'G':
    case 'D': {
        const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude);
        WriteDigits(out, negative, std::string_view(buf.data(), static_cast<size_t>(r.ptr - buf.data())),
                    o.digits);
        return;
    }
    case 'X': {
        // Negative values show their two's complement, as wide as their type.
        auto r = std::to_chars(buf.data(), buf.data() + buf.size(), bitPattern, 16);
        if (!o.lowerCase)
            for (char* p = buf.data(); p != r.ptr; ++p)
                if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
        // No minus sign here, because the bit pattern already carries it.
        WriteDigits(out, false, std::string_view(buf.data(), static_cast<size_t>(r.ptr - buf.data())),
                    o.digits);
        return;
    }
    case 'F': {
        const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude);
        // An integer has no fraction, so the count means trailing zeros rather than leading ones:
        // 7 gives "7.00" for F and "7" for F0.
        WriteDigits(out, negative, std::string_view(buf.data(), static_cast<size_t>(r.ptr - buf.data())), 0);
        const int decimals = o.digits < 0 ? 2 : o.digits;
        if (decimals > 0) {
            out.Append('.');
            out.Append('0', static_cast<size_t>(decimals));
        }
        return;
    }
    default:
        BadOption(option);
    }
}

// Instantiated for float and double separately, because the shortest round-trip text depends on
// the type: 0.1f gives "0.1", but the same value widened to double would give
// "0.10000000149011612".
template <typename F> void WriteFloatingImpl(TextBuilder& out, std::string_view option, F v) {
    const Option o = ParseOption(option);
    if (std::isnan(v)) return out.Append("NaN");
    if (std::isinf(v)) return out.Append(v < 0 ? "-Infinity" : "Infinity");
    // Room for the largest double in fixed notation with the largest digit count.
    std::array<char, 320 + kMaxCount> buf{};
    std::to_chars_result r{};
    switch (o.kind) {
    case 0:
    case 'R':
        r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
        break;
    // The count is in significant digits, and G0 falls back to the shortest text. With G3, 1234.5
    // becomes "1.23e+03", whose exponent letter is raised to 'E' below.
    case 'G':
        r = o.digits > 0
                ? std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, o.digits)
                : std::to_chars(buf.data(), buf.data() + buf.size(), v);
        break;
    case 'F':
        r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed,
                          o.digits < 0 ? 2 : o.digits);
        break;
    default:
        BadOption(option);
    }
    if (r.ec != std::errc()) throw std::out_of_range("format: number text too long");
    for (char* p = buf.data(); p != r.ptr; ++p)
        if (*p == 'e') *p = 'E';
    out.Append(std::string_view(buf.data(), static_cast<size_t>(r.ptr - buf.data())));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void BadFormat(const char* what) {
    throw std::invalid_argument(std::string("format: ") + what);
}

// Reads decimal digits at `i`; at least one is required.
size_t ReadNumber(std::string_view f, size_t& i) {
    if (i >= f.size() || !IsDigit(f[i])) BadFormat("a number is expected in a format item");
    size_t n = 0;
    while (i < f.size() && IsDigit(f[i])) {
        n = n * 10 + static_cast<size_t>(f[i] - '0');
        if (n > kMaxCount) BadFormat("number too large in a format item");
        ++i;
    }
    return n;
}

void SkipBlanks(std::string_view f, size_t& i) {
    while (i < f.size() && f[i] == ' ')
        ++i;
}

} // namespace

namespace formatvalue {

void WriteSigned(TextBuilder& out, std::string_view option, std::int64_t v, int bits) {
    const auto pattern = static_cast<std::uint64_t>(v);
    // Shifting a 64-bit value by 64 is undefined, hence the separate case. With 8 bits, -1 is
    // masked to 0xFF and prints as "FF" instead of sixteen digits.
    const std::uint64_t mask = bits >= 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << bits) - 1);
    // Magnitude in unsigned arithmetic: -INT64_MIN does not fit a signed 64-bit value.
    const std::uint64_t magnitude = v < 0 ? std::uint64_t{0} - pattern : pattern;
    WriteInteger(out, option, v < 0, magnitude, pattern & mask);
}

void WriteUnsigned(TextBuilder& out, std::string_view option, std::uint64_t v) {
    WriteInteger(out, option, false, v, v);
}

void WriteFloating(TextBuilder& out, std::string_view option, float v) {
    WriteFloatingImpl(out, option, v);
}
void WriteFloating(TextBuilder& out, std::string_view option, double v) {
    WriteFloatingImpl(out, option, v);
}

void WriteText(TextBuilder& out, std::string_view text) {
    out.Append(text);
}

} // namespace formatvalue

void AppendFormat(TextBuilder& out, std::string_view f, std::span<const FormatArg> args) {
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '{' || c == '}') {
            // Doubled braces are tested before anything else, so "{{0}}" yields the literal text
            // "{0}" and reads no argument.
            if (i + 1 < f.size() && f[i + 1] == c) {
                out.Append(c);
                i += 2;
                continue;
            }
            if (c == '}') BadFormat("unmatched '}'");
            ++i;
            const size_t index = ReadNumber(f, i);
            SkipBlanks(f, i);
            bool leftAlign = false;
            size_t width = 0;
            if (i < f.size() && f[i] == ',') {
                ++i;
                SkipBlanks(f, i);
                // Blanks may stand before the minus sign but not after it: "{0, -8}" is accepted,
                // "{0,- 8}" is refused.
                if (i < f.size() && f[i] == '-') {
                    leftAlign = true;
                    ++i;
                }
                width = ReadNumber(f, i);
                SkipBlanks(f, i);
            }
            std::string_view option;
            if (i < f.size() && f[i] == ':') {
                // The option is a view into the pattern and keeps its blanks. An empty one, as in
                // "{0:}", acts like no option.
                const size_t start = ++i;
                while (i < f.size() && f[i] != '}') {
                    if (f[i] == '{') BadFormat("'{' inside a format option");
                    ++i;
                }
                option = f.substr(start, i - start);
            }
            if (i >= f.size() || f[i] != '}') BadFormat("unclosed format item");
            ++i;
            if (index >= args.size()) BadFormat("item index without argument");
            // Two measures are taken: the offset in Text() says where left padding goes, and
            // Length() is what the width is compared with. They must not be swapped.
            const size_t startBytes = out.Text().size();
            const size_t startLength = out.Length();
            args[index].Write(out, option);
            const size_t written = out.Length() - startLength;
            // The width is a minimum, so longer text is never cut. For "{0,6:F1}" and 2.5, "2.5"
            // has length 3 and three blanks are inserted before it.
            if (written < width) {
                if (leftAlign)
                    out.Append(' ', width - written);
                else
                    out.Insert(startBytes, ' ', width - written);
            }
            continue;
        }
        // A run of plain text up to the next brace.
        size_t end = i;
        while (end < f.size() && f[end] != '{' && f[end] != '}')
            ++end;
        // The run holds at least one character, since f[i] is no brace here, so the loop always
        // advances.
        out.Append(f.substr(i, end - i));
        i = end;
    }
}

} // namespace game
