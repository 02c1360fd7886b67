// Composite formatting into a TextBuilder: "{index[,width][:option]}" items replaced by arguments,
// "{{" and "}}" for literal braces. Integers take the options X/x (hexadecimal, upper/lower case),
// D (decimal) and F (fixed point), each with an optional digit count; floats take F<n>, G and R and
// are otherwise written in their shortest round-trip text. Bad patterns throw std::invalid_argument.
#pragma once

#include "game/foundation/TextBuilder.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

namespace formatvalue {
void WriteSigned(TextBuilder& out, std::string_view option, std::int64_t v, int bits);
void WriteUnsigned(TextBuilder& out, std::string_view option, std::uint64_t v);
void WriteFloating(TextBuilder& out, std::string_view option, float v);
void WriteFloating(TextBuilder& out, std::string_view option, double v);
void WriteText(TextBuilder& out, std::string_view text);

template <typename T>
concept HasFreeToString = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string>;
};
template <typename T>
concept HasMemberToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <typename T> inline constexpr bool kUnsupported = false;

/// Writes one value of any supported type. Texts, bools and characters ignore the option.
template <typename T> void Write(TextBuilder& out, std::string_view option, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        WriteText(out, v ? "True" : "False");
    } else if constexpr (std::is_same_v<T, char>) {
        WriteText(out, std::string_view(&v, 1));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        WriteSigned(out, option, v, static_cast<int>(sizeof(T) * 8));
    } else if constexpr (std::is_integral_v<T>) {
        WriteUnsigned(out, option, v);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        WriteFloating(out, option, v);
    } else if constexpr (std::is_floating_point_v<T>) {
        WriteFloating(out, option, static_cast<double>(v));
    } else if constexpr (std::is_array_v<T>) {
        static_assert(std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>, "only text arrays");
        WriteText(out, std::string_view(v));
    } else if constexpr (std::is_same_v<std::decay_t<T>, const char*> ||
                         std::is_same_v<std::decay_t<T>, char*>) {
        if (v != nullptr) WriteText(out, std::string_view(v)); // a missing text writes nothing
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        WriteText(out, std::string_view(v));
    } else if constexpr (HasFreeToString<T>) {
        WriteText(out, ToString(v));
    } else if constexpr (HasMemberToString<T>) {
        WriteText(out, v.ToString());
    } else if constexpr (std::is_enum_v<T>) {
        Write(out, option, static_cast<std::underlying_type_t<T>>(v));
    } else {
        static_assert(kUnsupported<T>, "no text form for this argument type: give it a ToString");
    }
}
} // namespace formatvalue

/// One argument of a composite format. It refers to the caller's value, which must outlive it.
class FormatArg {
public:
    template <typename T>
    FormatArg(const T& v) // NOLINT: implicit on purpose, arguments are listed as they are
        : _value(static_cast<const void*>(&v)), _write(&WriteAs<T>) {}

    /// Appends the value written with `option` (the text after ':' in the item; may be empty).
    void Write(TextBuilder& out, std::string_view option) const { _write(_value, out, option); }

private:
    template <typename T> static void WriteAs(const void* p, TextBuilder& out, std::string_view option) {
        formatvalue::Write(out, option, *static_cast<const T*>(p));
    }

    const void* _value;
    void (*_write)(const void*, TextBuilder&, std::string_view);
};

/// Appends `format` to `out` with its items replaced by `args`. Throws std::invalid_argument for a
/// malformed pattern or an index without argument, std::out_of_range past the builder's limit.
void AppendFormat(TextBuilder& out, std::string_view format, std::span<const FormatArg> args);

} // namespace game
