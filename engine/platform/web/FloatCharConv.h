// Floating-point std::to_chars / std::from_chars for standard libraries that have only the
// integer forms (the libc++ of Debian's emscripten). The browser build includes this header
// before every source; where the library has them (__cpp_lib_to_chars), it adds nothing.
// The forms follow the standard: the shortest text that reads back exactly (fixed or scientific,
// whichever is shorter, fixed on a tie), printf's %f / %e / %g for a given precision, and
// reading without leading spaces, '+' or hexadecimal.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <version>

// The implementation is always compiled, so it can be checked against a full library natively.
namespace eng::charconv {

template <typename F> inline F ReadBack(const char* text) {
    if constexpr (sizeof(F) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

inline std::to_chars_result Copy(char* first, char* last, const char* text, int n) {
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(n));
    return {first + n, std::errc()};
}

template <typename F>
std::to_chars_result Printf(char* first, char* last, const char* format, int precision, F v) {
    char text[400];
    const int n = std::snprintf(text, sizeof text, format, precision, static_cast<double>(v));
    return Copy(first, last, text, n);
}

template <typename F> std::to_chars_result Shortest(char* first, char* last, F v) {
    if (std::isnan(v)) return Copy(first, last, std::signbit(v) ? "-nan" : "nan", std::signbit(v) ? 4 : 3);
    if (std::isinf(v)) return Copy(first, last, v < 0 ? "-inf" : "inf", v < 0 ? 4 : 3);
    constexpr int kMaxDigits = sizeof(F) == sizeof(float) ? 9 : 17;
    char sci[64];
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
        if (ReadBack<F>(sci) == v) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
    // sci is [-]d[.ddd]e±XX: the significant digits and the exponent.
    const char* p = sci;
    std::string_view sign = *p == '-' ? (++p, std::string_view("-")) : std::string_view();
    char mantissa[32];
    int m = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mantissa[m++] = *p;
    const int exponent = std::atoi(p + 1);
    // Scientific as printf writes it (at least two exponent digits), without trailing zeros.
    while (m > 1 && mantissa[m - 1] == '0')
        --m;
    char scientific[64];
    int s = 0;
    for (char c : sign)
        scientific[s++] = c;
    scientific[s++] = mantissa[0];
    if (m > 1) {
        scientific[s++] = '.';
        for (int i = 1; i < m; ++i)
            scientific[s++] = mantissa[i];
    }
    s += std::snprintf(scientific + s, sizeof scientific - static_cast<std::size_t>(s), "e%c%02d",
                       exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    // Fixed from the same digits.
    char fixed[400];
    int f = 0;
    for (char c : sign)
        fixed[f++] = c;
    if (exponent < 0) {
        fixed[f++] = '0';
        fixed[f++] = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            fixed[f++] = '0';
        for (int i = 0; i < m; ++i)
            fixed[f++] = mantissa[i];
    } else if (exponent >= m - 1) {
        // A whole number is written with its exact digits, as the full libraries do (the
        // length is the same as the shortest digits padded with zeros).
        f = std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(v));
    } else {
        for (int i = 0; i < m; ++i) {
            if (i == exponent + 1) fixed[f++] = '.';
            fixed[f++] = mantissa[i];
        }
    }
    return f <= s ? Copy(first, last, fixed, f) : Copy(first, last, scientific, s);
}

template <typename F> std::to_chars_result Format(char* first, char* last, F v, std::chars_format fmt) {
    if (fmt == std::chars_format::fixed) {
        // Shortest digits in fixed notation: as many decimals as the shortest form needs.
        for (int decimals = 0; decimals < 400; ++decimals) {
            char text[400];
            std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
            if (ReadBack<F>(text) == v || std::isnan(v) || std::isinf(v))
                return Copy(first, last, text, static_cast<int>(std::strlen(text)));
        }
    }
    if (fmt == std::chars_format::scientific) {
        for (int digits = 1; digits <= 17; ++digits) {
            char text[64];
            std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(v));
            if (ReadBack<F>(text) == v || std::isnan(v) || std::isinf(v))
                return Copy(first, last, text, static_cast<int>(std::strlen(text)));
        }
    }
    if (fmt == std::chars_format::hex) return Printf(first, last, "%.*a", 13, v);
    return Shortest(first, last, v);
}

template <typename F>
std::to_chars_result Precise(char* first, char* last, F v, std::chars_format fmt, int precision) {
    if (precision < 0) precision = 6;
    switch (fmt) {
    case std::chars_format::fixed:
        return Printf(first, last, "%.*f", precision, v);
    case std::chars_format::scientific:
        return Printf(first, last, "%.*e", precision, v);
    case std::chars_format::hex:
        return Printf(first, last, "%.*a", precision, v);
    default:
        return Printf(first, last, "%.*g", precision, v);
    }
}

template <typename F> std::from_chars_result Read(const char* first, const char* last, F& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // No spaces, no '+', no hexadecimal: "0x1p3" reads as "0".
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    char text[512];
    std::size_t n = static_cast<std::size_t>(last - first);
    if (n >= sizeof text) n = sizeof text - 1;
    std::memcpy(text, first, n);
    text[n] = '\0';
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text[p - first + 1] = '\0';
    char* end = nullptr;
    errno = 0;
    const F v = sizeof(F) == sizeof(float) ? static_cast<F>(std::strtof(text, &end))
                                           : static_cast<F>(std::strtod(text, &end));
    if (end == text) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text);
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

} // namespace eng::charconv

#if defined(__EMSCRIPTEN__) && !defined(__cpp_lib_to_chars)
// The missing overloads, for this standard library only (see above).
namespace std {
inline to_chars_result to_chars(char* first, char* last, float v) {
    return eng::charconv::Shortest(first, last, v);
}
inline to_chars_result to_chars(char* first, char* last, double v) {
    return eng::charconv::Shortest(first, last, v);
}
inline to_chars_result to_chars(char* first, char* last, float v, chars_format fmt) {
    return eng::charconv::Format(first, last, v, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double v, chars_format fmt) {
    return eng::charconv::Format(first, last, v, fmt);
}
inline to_chars_result to_chars(char* first, char* last, float v, chars_format fmt, int precision) {
    return eng::charconv::Precise(first, last, v, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, double v, chars_format fmt, int precision) {
    return eng::charconv::Precise(first, last, v, fmt, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return eng::charconv::Read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return eng::charconv::Read(first, last, value);
}
} // namespace std

#endif
